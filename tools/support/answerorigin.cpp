/*
 * Repeats the database's search for an entry by key, to tell whether a code's own sub-module holds
 * it.
 */
#include "answerorigin.h"

#include "database/oxerrmodulecache.h"
#include "model/oxerrcodelayout.h"

#include <algorithm>

namespace OxErrTool {

AnswerOrigin::AnswerOrigin() : m_modules(new OxErrModuleCache) {}
// Defined here, where OxErrModuleCache is complete, as the unique_ptr needs to delete it.
AnswerOrigin::~AnswerOrigin() = default;

bool AnswerOrigin::fromGlobalSubModule(quint32 code)
{
    if (OxErrCode::subModuleKey(code) == OxErrCode::GlobalSubModuleKey)
        return false;
    const OxErrModuleStore* module = nullptr;
    const OxErrModuleStore::SubModule* own =
        m_modules->findSubModule(OxErrCode::toLong(code), &module);
    if (!module)
        return false;
    // The module was read but lacks this sub-module.
    if (!own)
        return true;
    // The entries of a sub-module lie in ascending order of key.
    const OxErrModuleStore::Entry* first = module->entriesOf(*own);
    const OxErrModuleStore::Entry* last = first + own->entryCount;
    const quint32 key = OxErrCode::lookupErrorKey(code);
    const auto entry =
        std::lower_bound(first, last, key, [](const OxErrModuleStore::Entry& e, quint32 wanted) {
            return e.key < wanted;
        });
    // With keys 1, 4 and 9, a search for 5 stops at 9, which differs: the answer is global.
    return entry == last || entry->key != key;
}

} // namespace OxErrTool
