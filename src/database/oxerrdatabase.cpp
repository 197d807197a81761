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

// A found record's string, or the null string when there is no record.
template <typename Record> QString fieldOf(const Record* record, QString Record::*field)
{
    return record ? record->*field : QString();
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
    return fieldOf(moduleCache->findModule(code), &OxErrModule::moduleName);
}

QString OxErrDataBase::getSubModuleName(long code)
{
    return fieldOf(moduleCache->findSubModule(code), &OxErrSubModule::name);
}

QString OxErrDataBase::getSubModuleSymbol(long code)
{
    return fieldOf(moduleCache->findSubModule(code), &OxErrSubModule::symbol);
}

QString OxErrDataBase::getErrorText(long code)
{
    return fieldOf(moduleCache->findSymbolText(code), &OxErrSymbolText::text);
}

QString OxErrDataBase::getErrorSymbol(long code)
{
    return fieldOf(moduleCache->findSymbolText(code), &OxErrSymbolText::symbol);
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
