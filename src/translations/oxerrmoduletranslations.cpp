/*
 * Translates a code's texts by reducing the code to its module and asking the translator kept for
 * that module. Look-ups go through moduleOf, which on a first question finds and reads the
 * compiled catalogue, takes its context and text file name, and has translatorOf load the matching
 * translations from the catalogue's own folder. Both maps grow during look-ups and have no lock,
 * so calls on one object must not overlap.
 */
#include "oxerrmoduletranslations.h"

#include "oxerrcataloguelocation.h"

#include "compiled/oxerrcompiledreader.h"
#include "model/oxerrcodelayout.h"

#include <QtCore/QFileInfo>

OxErrModuleTranslations::OxErrModuleTranslations(const QLocale& locale) : m_locale(locale) {}

QString OxErrModuleTranslations::translate(long code, const QString& source, const QString& role)
{
    if (source.isEmpty())
        return QString();
    const Module* module = moduleOf(OxErrCode::moduleCode(OxErrCode::bits(code)));
    if (!module || !module->translator)
        return QString();
    return module->translator->translate(module->context, source, role);
}

QString OxErrModuleTranslations::translationFile(long code)
{
    const OxErrTextFileTranslator* found = translator(code);
    return found ? found->filePath() : QString();
}

const OxErrTextFileTranslator* OxErrModuleTranslations::translator(long code)
{
    const Module* module = moduleOf(OxErrCode::moduleCode(OxErrCode::bits(code)));
    return module ? module->translator.get() : nullptr;
}

const OxErrModuleTranslations::Module* OxErrModuleTranslations::moduleOf(quint32 moduleCode)
{
    const auto kept = m_modules.find(moduleCode);
    if (kept != m_modules.end())
        return &kept->second;

    // The database keeps no TextFile or TextContext: the catalogue it answers
    // from is read once more, by the reader the converter and the database
    // use, as the database finds it.
    const QString path = oxErrInstalledCataloguePath(moduleCode);
    // A failure is not kept, so the next question about this module searches and reads again.
    if (path.isNull())
        return nullptr;
    OxErrModule record;
    if (readCompiledFile(path, record).outcome != OxErrCompiledRead::Read)
        return nullptr;
    Module module;
    module.context = record.textContext;
    // Without a context the module is still kept, with a null translator, which spares later
    // questions the reading.
    if (!record.textContext.isEmpty())
        module.translator = translatorOf(record.textFile, QFileInfo(path).absolutePath());
    // Map nodes do not move on later insertions, so the returned pointer holds as long as the
    // entry stays in the map.
    return &m_modules.emplace(moduleCode, std::move(module)).first->second;
}

std::shared_ptr<const OxErrTextFileTranslator>
OxErrModuleTranslations::translatorOf(const QString& textFile, const QString& directory)
{
    const QString key = directory + QLatin1Char('/') + textFile;
    const auto kept = m_translators.find(key);
    if (kept != m_translators.end())
        return kept->second;
    // Kept also when nothing loads: a refused file is told, not read again.
    auto translator = std::make_shared<OxErrTextFileTranslator>();
    translator->load(m_locale, textFile, directory);
    m_translators.emplace(key, translator);
    return translator;
}
