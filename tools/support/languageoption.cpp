/*
 * Defines the language option and turns its argument into a QLocale. shownLanguageLocale resolves
 * "system" itself and hands other names to languageLocale, so both accept the same names. On
 * failure they return false with a message in problem; the locale has been assigned by then and
 * must not be used.
 */
#include "languageoption.h"

#include "console.h"

#include <algorithm>

namespace OxErrTool {

QCommandLineOption languageOption(const QString& what)
{
    return QCommandLineOption(QStringLiteral("language"), what, QStringLiteral("LANG"));
}

bool languageLocale(const QString& language, QLocale& locale, QString& problem)
{
    // QLocale takes "de", "de_AT" and "de-AT" and answers the C locale for a
    // name it does not know; a name is also a part of file names here.
    const bool wellFormed =
        !language.isEmpty() && std::all_of(language.begin(), language.end(), [](QChar c) {
            // Only ASCII letters, digits, _ and - pass, which keeps dots and path separators out
            // of file names: "../de" is refused whatever QLocale makes of it.
            return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                   (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                   c == QLatin1Char('-');
        });
    locale = QLocale(language);
    // The name "C" is well formed but refused too, as its locale cannot be told from that of an
    // unknown name.
    if (!wellFormed || locale.language() == QLocale::C) {
        problem = QStringLiteral("unknown language '%1' (write a language as Qt names it: de, "
                                 "de_AT, pt_BR)")
                      .arg(language);
        return false;
    }
    return true;
}

QCommandLineOption shownLanguageOption(const QString& what)
{
    return languageOption(what + QStringLiteral(" 'system' is the user's locale (LANG)."));
}

bool shownLanguageLocale(QString& language, QLocale& locale, QString& problem)
{
    if (language != QLatin1String("system"))
        return languageLocale(language, locale, problem);
    locale = QLocale::system();
    if (locale.language() == QLocale::C) {
        problem = QStringLiteral("the user's locale names no language (set LANG or LC_MESSAGES, "
                                 "e.g. LANG=de_DE.UTF-8, or give a language: de, de_AT, pt_BR)");
        return false;
    }
    // Changed only on success, so after a failure language still reads "system".
    language = locale.name();
    return true;
}

void reportRefusedTranslation(Console& console, const QString& file, const QString& refusal)
{
    console.diagnostic(file, 0, QStringLiteral("warning"),
                       QStringLiteral("refused as a translation file: %1; the catalogue's own "
                                      "texts are shown")
                           .arg(refusal));
}

} // namespace OxErrTool
