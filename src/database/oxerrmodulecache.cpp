#include "oxerrmodulecache.h"

#include "../compiled/oxerrcompiledformat.h"
#include "../compiled/oxerrcompiledreader.h"
#include "../model/oxerrcodelayout.h"
#include "../utility/oxerrfilelocations.h"

#include <QtCore/QSet>

namespace {

// Qt 5 hashes an integer to itself and picks its bucket by the remainder
// modulo a prime close to a power of two, which crowds codes that differ only
// in their module and sub-module fields into a few buckets. The indexes file
// every code multiplied by an odd constant instead: a one-to-one mapping of
// the 32 bits that spreads them.
constexpr quint32 spread(quint32 code)
{
    return code * 0x9E3779B1u;
}

const OxErrSymbolText* findIndexed(const QHash<quint32, OxErrSymbolText>& index, quint32 code)
{
    const auto it = index.constFind(spread(code));
    return it == index.constEnd() ? nullptr : &*it;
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
    const QString name = OxErrCompiledFormat::fileBaseName(moduleCode);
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
    const OxErrModule* cached = &*modules.insert(moduleCode, module);
    indexModule(moduleCode, *cached);
    return cached;
}

void OxErrModuleCache::indexModule(quint32 moduleCode, const OxErrModule& module)
{
    // findModule never asks for a key with bits outside the module field.
    if (OxErrCode::moduleCode(moduleCode) != moduleCode)
        return;
    // Of equal keys (a compiled file may hold a key twice) constFind finds
    // the first in the map; the later ones are never found and are not filed.
    bool firstSub = true;
    quint32 previousSub = 0;
    for (auto sub = module.subModules.constBegin(); sub != module.subModules.constEnd(); ++sub) {
        const quint32 subKey = sub.key();
        if (!firstSub && subKey == previousSub)
            continue;
        firstSub = false;
        previousSub = subKey;
        bool firstEntry = true;
        quint32 previousEntry = 0;
        for (auto entry = sub->errorCodes.constBegin(); entry != sub->errorCodes.constEnd();
             ++entry) {
            const quint32 key = entry.key();
            if (!firstEntry && key == previousEntry)
                continue;
            firstEntry = false;
            previousEntry = key;
            if (subKey == OxErrCode::GlobalSubModuleKey && OxErrCode::errorKey(key) == key)
                globalEntries.insert(spread(moduleCode | key), *entry);
            // The only code that can find this entry in its own sub-module.
            const quint32 code = OxErrCode::isWholeCodeKey(key) ? key : (moduleCode | subKey | key);
            if (OxErrCode::moduleCode(code) == moduleCode &&
                OxErrCode::subModuleKey(code) == subKey && OxErrCode::lookupErrorKey(code) == key)
                ownEntries.insert(spread(code), *entry);
        }
    }
}

const OxErrSubModule* OxErrModuleCache::findSubModule(long code)
{
    const OxErrModule* module = findModule(code);
    return module ? findIn(*module, OxErrCode::subModuleKey(OxErrCode::bits(code))) : nullptr;
}

const OxErrSymbolText* OxErrModuleCache::findSymbolText(long code)
{
    // The indexes hold cached modules only: a hit needs no module search.
    const quint32 bits = OxErrCode::bits(code);
    if (const OxErrSymbolText* entry = findIndexed(ownEntries, bits))
        return entry;
    if (!findModule(code))
        return nullptr;
    // The module may have been read just now.
    if (const OxErrSymbolText* entry = findIndexed(ownEntries, bits))
        return entry;
    return findIndexed(globalEntries, OxErrCode::moduleCode(bits) | OxErrCode::errorKey(bits));
}

void OxErrModuleCache::clear()
{
    modules.clear();
    ownEntries.clear();
    globalEntries.clear();
}

OxErrMap OxErrModuleCache::rescan()
{
    const OxErrFileLocations locations;
    const QStringList appl =
        locations.files(OxErrCompiledFormat::fileWildcard(), QStringLiteral("appl"));
    const QStringList base =
        locations.files(OxErrCompiledFormat::fileWildcard(), QStringLiteral("base"));
    // "appl" as listed, then each "base" path not yet in the list.
    QStringList paths = appl;
    QSet<QString> listed(appl.cbegin(), appl.cend());
    for (const QString& path : base) {
        if (!listed.contains(path)) {
            listed.insert(path);
            paths.append(path);
        }
    }

    clear();
    OxErrMap result;
    for (const QString& path : qAsConst(paths)) {
        OxErrModule module;
        if (readCompiledFile(path, module).outcome != OxErrCompiledRead::Read)
            continue;
        const quint32 moduleCode = OxErrCode::bits(module.moduleCode);
        result.insert(OxErrCode::toLong(moduleCode), module.moduleName);
        modules.insert(moduleCode, module);
    }
    for (auto it = modules.constBegin(); it != modules.constEnd(); ++it)
        indexModule(it.key(), *it);
    return result;
}
