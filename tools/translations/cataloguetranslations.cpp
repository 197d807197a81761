/*
 * Looks up translations of catalogue texts, keeping one translator per folder and TextFile for the
 * life of the object. Both public methods go through translatorOf, which loads on first use and
 * afterwards answers from the map.
 */
#include "cataloguetranslations.h"

#include "oxerrtextfiletranslator.h"

#include <oxerr/oxerrrecords.h>

#include <QtCore/QDir>

namespace OxErrTool {

CatalogueTranslations::CatalogueTranslations(const QLocale& locale) : m_locale(locale) {}

// Defined here, where OxErrTextFileTranslator is a complete type, as the unique_ptr in the map
// needs to delete it.
CatalogueTranslations::~CatalogueTranslations() = default;

QString CatalogueTranslations::translate(const OxErrModule& module, const QString& directory,
                                         const QString& text)
{
    if (module.textContext.isEmpty())
        return QString();
    return translatorOf(module, directory).translate(module.textContext, text);
}

QString CatalogueTranslations::translationFile(const OxErrModule& module, const QString& directory)
{
    return translatorOf(module, directory).filePath();
}

const OxErrTextFileTranslator& CatalogueTranslations::translatorOf(const OxErrModule& module,
                                                                   const QString& directory)
{
    const QString folder = QDir(directory).absolutePath();
    const QString key = folder + QLatin1Char('/') + module.textFile;
    auto kept = m_translators.find(key);
    if (kept == m_translators.end()) {
        auto translator = std::make_unique<OxErrTextFileTranslator>();
        // The translator is kept whatever load finds, so a missing file is not sought again.
        translator->load(m_locale, module.textFile, folder);
        kept = m_translators.emplace(key, std::move(translator)).first;
    }
    return *kept->second;
}

} // namespace OxErrTool
