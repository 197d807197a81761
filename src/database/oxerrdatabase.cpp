#include <oxerr/oxerrdatabase.h>

#include "../model/oxerrcodelayout.h"
#include "oxerrmodulecache.h"

namespace {

void release(OxErrModuleCache* cache)
{
    if (!cache->references.deref())
        delete cache;
}

template <typename Field> OxErrMap entriesOf(const OxErrSubModule* subModule, Field field)
{
    OxErrMap result;
    if (subModule) {
        for (const OxErrSymbolText& entry : subModule->errorCodes)
            result.insert(OxErrCode::toLong(OxErrCode::bits(entry.code)), entry.*field);
    }
    return result;
}

} // namespace

OxErrDataBase::OxErrDataBase() : moduleCache(new OxErrModuleCache) {}

OxErrDataBase::OxErrDataBase(const OxErrDataBase& other) : moduleCache(other.moduleCache)
{
    moduleCache->references.ref();
}

OxErrDataBase& OxErrDataBase::operator=(const OxErrDataBase& other)
{
    // Take the new reference first, so that self-assignment keeps the cache.
    other.moduleCache->references.ref();
    release(moduleCache);
    moduleCache = other.moduleCache;
    return *this;
}

OxErrDataBase::~OxErrDataBase()
{
    release(moduleCache);
}

QString OxErrDataBase::getModuleName(long code)
{
    const OxErrModule* module = moduleCache->findModule(code);
    return module ? module->moduleName : QString();
}

QString OxErrDataBase::getSubModuleName(long code)
{
    const OxErrSubModule* subModule = moduleCache->findSubModule(code);
    return subModule ? subModule->name : QString();
}

QString OxErrDataBase::getSubModuleSymbol(long code)
{
    const OxErrSubModule* subModule = moduleCache->findSubModule(code);
    return subModule ? subModule->symbol : QString();
}

QString OxErrDataBase::getErrorText(long code)
{
    const OxErrSymbolText* entry = moduleCache->findSymbolText(code);
    return entry ? entry->text : QString();
}

QString OxErrDataBase::getErrorSymbol(long code)
{
    const OxErrSymbolText* entry = moduleCache->findSymbolText(code);
    return entry ? entry->symbol : QString();
}

OxErrMap OxErrDataBase::queryErrorModules()
{
    return moduleCache->rescan();
}

OxErrMap OxErrDataBase::queryErrorSubModules(long code)
{
    OxErrMap result;
    if (const OxErrModule* module = moduleCache->findModule(code)) {
        for (const OxErrSubModule& subModule : module->subModules)
            result.insert(OxErrCode::toLong(OxErrCode::bits(subModule.code)), subModule.name);
    }
    return result;
}

OxErrMap OxErrDataBase::queryErrorTexts(long code)
{
    return entriesOf(moduleCache->findSubModule(code), &OxErrSymbolText::text);
}

OxErrMap OxErrDataBase::queryErrorSymbols(long code)
{
    return entriesOf(moduleCache->findSubModule(code), &OxErrSymbolText::symbol);
}
