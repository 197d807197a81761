#ifndef OXERR_TOOL_LANGUAGEOPTION_H
#define OXERR_TOOL_LANGUAGEOPTION_H

#include <QtCore/QCommandLineOption>
#include <QtCore/QLocale>
#include <QtCore/QString>

namespace OxErrTool {

/// --language LANG: a language of the translation files, as Qt names it
/// ("de", "de_AT", "pt_BR"); what: what the command does in it, for the help.
QCommandLineOption languageOption(const QString& what);

/// The locale of a language given with --language. False, with problem
/// saying why, for a name that Qt does not know as a language.
bool languageLocale(const QString& language, QLocale& locale, QString& problem);

/// --language LANG for a command that shows texts: also "system", the
/// user's own locale as QLocale::system() reads it from the environment
/// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Commands that name files after
/// the language (ts) take languageOption.
QCommandLineOption shownLanguageOption(const QString& what);

/// As languageLocale, and "system" for the user's locale; language then
/// becomes that locale's name (de_DE). A user's locale of no language (C,
/// POSIX) is a problem.
bool shownLanguageLocale(QString& language, QLocale& locale, QString& problem);

class Console;

/// Tells that the translation file was found but refused, and why (as the
/// translation library says it): its texts are not used.
void reportRefusedTranslation(Console& console, const QString& file, const QString& refusal);

} // namespace OxErrTool

#endif // OXERR_TOOL_LANGUAGEOPTION_H
