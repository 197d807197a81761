#include <oxerr/oxerrdatabase.h>

#include "../model/oxerrcodelayout.h"
#include "../model/oxerrnothrow.h"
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

// Runs a question; when memory runs out on the way (the cache may then hold a
// module without its index entries) the cache is emptied and the answer is
// the one for a module that is not available.
template <typename Question> auto answer(OxErrModuleCache* cache, Question question)
{
    return oxErrNoThrow(question, [cache] {
        cache->clear();
        return decltype(question())();
    });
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
    return answer(moduleCache,
                  [&] { return fieldOf(moduleCache->findModule(code), &OxErrModule::moduleName); });
}

QString OxErrDataBase::getSubModuleName(long code)
{
    return answer(moduleCache,
                  [&] { return fieldOf(moduleCache->findSubModule(code), &OxErrSubModule::name); });
}

QString OxErrDataBase::getSubModuleSymbol(long code)
{
    return answer(moduleCache, [&] {
        return fieldOf(moduleCache->findSubModule(code), &OxErrSubModule::symbol);
    });
}

QString OxErrDataBase::getErrorText(long code)
{
    return answer(moduleCache, [&] {
        return fieldOf(moduleCache->findSymbolText(code), &OxErrSymbolText::text);
    });
}

QString OxErrDataBase::getErrorSymbol(long code)
{
    return answer(moduleCache, [&] {
        return fieldOf(moduleCache->findSymbolText(code), &OxErrSymbolText::symbol);
    });
}

OxErrMap OxErrDataBase::queryErrorModules()
{
    return answer(moduleCache, [&] { return moduleCache->rescan(); });
}

OxErrMap OxErrDataBase::queryErrorSubModules(long code)
{
    return answer(moduleCache, [&] {
        OxErrMap result;
        if (const OxErrModule* module = moduleCache->findModule(code)) {
            for (const OxErrSubModule& subModule : module->subModules)
                result.insert(OxErrCode::toLong(OxErrCode::bits(subModule.code)), subModule.name);
        }
        return result;
    });
}

OxErrMap OxErrDataBase::queryErrorTexts(long code)
{
    return answer(moduleCache, [&] {
        return entriesOf(moduleCache->findSubModule(code), &OxErrSymbolText::text);
    });
}

OxErrMap OxErrDataBase::queryErrorSymbols(long code)
{
    return answer(moduleCache, [&] {
        return entriesOf(moduleCache->findSubModule(code), &OxErrSymbolText::symbol);
    });
}
