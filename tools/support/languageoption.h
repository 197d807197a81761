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

class Console;

/// Tells that the translation file was found but refused, and why (as the
/// translation library says it): its texts are not used.
void reportRefusedTranslation(Console& console, const QString& file, const QString& refusal);

} // namespace OxErrTool

#endif // OXERR_TOOL_LANGUAGEOPTION_H
