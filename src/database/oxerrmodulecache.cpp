#include "oxerrmodulecache.h"

#include "../compiled/oxerrcompiledreader.h"
#include "../model/oxerrcodelayout.h"
#include "../utility/oxerrcataloguefile.h"

#include <QtCore/QSet>

namespace {

const OxErrSymbolText* findEntry(const OxErrSubModule& subModule, quint32 key)
{
    const auto it = subModule.errorCodes.constFind(key);
    return it == subModule.errorCodes.constEnd() ? nullptr : &*it;
}

const OxErrSubModule* findIn(const OxErrModule& module, quint32 key)
{
    const auto it = module.subModules.constFind(key);
    return it == module.subModules.constEnd() ? nullptr : &*it;
}

} // namespace

bool OxErrModuleCache::loadModule(long code, OxErrModule& module)
{
    const quint32 moduleCode = OxErrCode::moduleCode(OxErrCode::bits(code));
    const QString name = QString::asprintf("0x%08lx", static_cast<unsigned long>(moduleCode));
    const OxErrFileLocations locations;
    QString path;
    if (locations.searchFile(name, QStringLiteral("base"), path) < 0 &&
        locations.searchFile(name, QStringLiteral("appl"), path) < 0)
        return false;
    return readCompiledFile(path, module).outcome == OxErrCompiledRead::Read;
}

const OxErrModule* OxErrModuleCache::findModule(long code)
{
    const quint32 moduleCode = OxErrCode::moduleCode(OxErrCode::bits(code));
    auto it = modules.constFind(moduleCode);
    if (it != modules.constEnd())
        return &*it;
    OxErrModule module;
    if (!loadModule(code, module))
        return nullptr;
    return &*modules.insert(moduleCode, module);
}

const OxErrSubModule* OxErrModuleCache::findSubModule(long code)
{
    const OxErrModule* module = findModule(code);
    return module ? findIn(*module, OxErrCode::subModuleKey(OxErrCode::bits(code))) : nullptr;
}

const OxErrSymbolText* OxErrModuleCache::findSymbolText(long code)
{
    const quint32 bits = OxErrCode::bits(code);
    const OxErrModule* module = findModule(code);
    if (!module)
        return nullptr;
    if (const OxErrSubModule* own = findIn(*module, OxErrCode::subModuleKey(bits))) {
        if (const OxErrSymbolText* entry = findEntry(*own, OxErrCode::lookupErrorKey(bits)))
            return entry;
    }
    if (const OxErrSubModule* global = findIn(*module, OxErrCode::GlobalSubModuleKey))
        return findEntry(*global, OxErrCode::errorKey(bits));
    return nullptr;
}

OxErrMap OxErrModuleCache::rescan()
{
    const OxErrFileLocations locations;
    const QStringList appl = locations.compiledFiles(QStringLiteral("appl"));
    const QStringList base = locations.compiledFiles(QStringLiteral("base"));
    // "appl" as listed, then each "base" path not yet in the list.
    QStringList paths = appl;
    QSet<QString> listed(appl.cbegin(), appl.cend());
    for (const QString& path : base) {
        if (!listed.contains(path)) {
            listed.insert(path);
            paths.append(path);
        }
    }

    modules.clear();
    OxErrMap result;
    for (const QString& path : qAsConst(paths)) {
        OxErrModule module;
        if (readCompiledFile(path, module).outcome != OxErrCompiledRead::Read)
            continue;
        const quint32 moduleCode = OxErrCode::bits(module.moduleCode);
        result.insert(OxErrCode::toLong(moduleCode), module.moduleName);
        modules.insert(moduleCode, module);
    }
    return result;
}
