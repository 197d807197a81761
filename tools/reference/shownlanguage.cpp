/*
 * Turns the language option into a source of translations, and reports the translation files that
 * source refused.
 */
#include "shownlanguage.h"

#include "console.h"
#include "languageoption.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {

bool askedTranslations(const QCommandLineParser& options, const QString& command, Console& console,
                       std::unique_ptr<OxErrModuleTranslations>& translations)
{
    // Cleared first, so that a missing option and a usage error both leave the caller with null.
    translations.reset();
    QString language = options.value(QStringLiteral("language"));
    if (language.isNull())
        return true;
    QLocale locale;
    QString problem;
    if (!shownLanguageLocale(language, locale, problem)) {
        console.usageError(command, problem);
        return false;
    }
    translations = std::make_unique<OxErrModuleTranslations>(locale);
    return true;
}

void RefusedTranslationTeller::tell(OxErrModuleTranslations& translations, long code,
                                    Console& console)
{
    const OxErrTextFileTranslator* translator = translations.translator(code);
    if (!translator)
        return;
    for (const OxErrRefusedTranslation& refused : translator->refusedFiles()) {
        // The set lasts as long as the teller, so one teller has to serve the whole run for a file
        // met under several modules to be told once.
        if (!m_told.contains(refused.file)) {
            m_told.insert(refused.file);
            reportRefusedTranslation(console, refused.file, refused.reason);
        }
    }
}

} // namespace OxErrTool
