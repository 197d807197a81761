#include <oxerr/oxerrdatabase.h>

#include "../model/oxerrcodelayout.h"
#include "../model/oxerrnothrow.h"
#include "oxerrmodulecache.h"

#include <new>

namespace {

void release(OxErrModuleCache* cache)
{
    if (cache && !cache->references.deref())
        delete cache;
}

// A found record's string, or the null string when there is no record.
template <typename Record>
QString fieldOf(const OxErrModuleStore* module, const Record* record, quint32 Record::*field)
{
    return record ? module->stringAt(record->*field) : QString();
}

OxErrMap entriesOf(const OxErrModuleStore* module, const OxErrModuleStore::SubModule* subModule,
                   quint32 OxErrModuleStore::Entry::*field)
{
    OxErrMap result;
    if (subModule) {
        const OxErrModuleStore::Entry* entries = module->entriesOf(*subModule);
        for (quint32 i = 0; i < subModule->entryCount; ++i)
            result.insert(OxErrCode::toLong(entries[i].code), module->stringAt(entries[i].*field));
    }
    return result;
}

// Runs a question; when memory runs out on the way (the cache may then hold a
// module whose code index is not complete) the cache is emptied and the
// answer is the one for a module that is not available. A database that got
// no memory for its cache at all answers so every question.
template <typename Question> auto answer(OxErrModuleCache* cache, Question question)
{
    if (!cache)
        return decltype(question())();
    return oxErrNoThrow(question, [cache] {
        cache->clear();
        return decltype(question())();
    });
}

} // namespace

// No exception leaves the constructor either: without memory for the cache
// the database answers as one without modules.
OxErrDataBase::OxErrDataBase() : moduleCache(new (std::nothrow) OxErrModuleCache) {}

OxErrDataBase::OxErrDataBase(const OxErrDataBase& other) : moduleCache(other.moduleCache)
{
    if (moduleCache)
        moduleCache->references.ref();
}

OxErrDataBase& OxErrDataBase::operator=(const OxErrDataBase& other)
{
    // Take the new reference first, so that self-assignment keeps the cache.
    if (other.moduleCache)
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
    return answer(moduleCache, [&] {
        const OxErrModuleStore* module = moduleCache->findModule(code);
        return module ? module->moduleName() : QString();
    });
}

QString OxErrDataBase::getSubModuleName(long code)
{
    return answer(moduleCache, [&] {
        const OxErrModuleStore* module = nullptr;
        const auto* subModule = moduleCache->findSubModule(code, &module);
        return fieldOf(module, subModule, &OxErrModuleStore::SubModule::name);
    });
}

QString OxErrDataBase::getSubModuleSymbol(long code)
{
    return answer(moduleCache, [&] {
        const OxErrModuleStore* module = nullptr;
        const auto* subModule = moduleCache->findSubModule(code, &module);
        return fieldOf(module, subModule, &OxErrModuleStore::SubModule::symbol);
    });
}

QString OxErrDataBase::getErrorText(long code)
{
    return answer(moduleCache, [&] {
        return moduleCache->entryString(code, OxErrModuleCache::EntryField::Text);
    });
}

QString OxErrDataBase::getErrorSymbol(long code)
{
    return answer(moduleCache, [&] {
        return moduleCache->entryString(code, OxErrModuleCache::EntryField::Symbol);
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
        if (const OxErrModuleStore* module = moduleCache->findModule(code)) {
            for (const OxErrModuleStore::SubModule& subModule : module->subModules())
                result.insert(OxErrCode::toLong(subModule.code), module->stringAt(subModule.name));
        }
        return result;
    });
}

OxErrMap OxErrDataBase::queryErrorTexts(long code)
{
    return answer(moduleCache, [&] {
        const OxErrModuleStore* module = nullptr;
        const auto* subModule = moduleCache->findSubModule(code, &module);
        return entriesOf(module, subModule, &OxErrModuleStore::Entry::text);
    });
}

OxErrMap OxErrDataBase::queryErrorSymbols(long code)
{
    return answer(moduleCache, [&] {
        const OxErrModuleStore* module = nullptr;
        const auto* subModule = moduleCache->findSubModule(code, &module);
        return entriesOf(module, subModule, &OxErrModuleStore::Entry::symbol);
    });
}
