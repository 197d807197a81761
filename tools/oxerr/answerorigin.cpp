/*
 * Finds out whether a code's own sub-module lacks an entry for it, in which case the answer comes
 * from the global sub-module. A module's store is loaded at the first query and kept in m_modules,
 * so later codes of the same module cost only a search.
 */
#include "answerorigin.h"

#include "database/oxerrmodulecache.h"
#include "model/oxerrcodelayout.h"

#include <algorithm>

namespace OxErrTool {

AnswerOrigin::AnswerOrigin() = default;
AnswerOrigin::~AnswerOrigin() = default;

bool AnswerOrigin::fromGlobalSubModule(quint32 code)
{
    const quint32 subModuleKey = OxErrCode::subModuleKey(code);
    if (subModuleKey == OxErrCode::GlobalSubModuleKey)
        return false;
    const quint32 moduleCode = OxErrCode::moduleCode(code);
    auto it = m_modules.find(moduleCode);
    if (it == m_modules.end()) {
        auto store = std::make_shared<OxErrModuleStore>();
        // A failed load is kept as a null pointer, so the module is not loaded again for its next
        // code.
        if (!OxErrModuleCache::loadModule(OxErrCode::toLong(code), *store))
            store.reset();
        it = m_modules.insert(moduleCode, store);
    }
    const OxErrModuleStore* module = it->get();
    if (!module)
        return false;
    const OxErrModuleStore::SubModule* own = module->findSubModule(subModuleKey);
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
    // lower_bound stops at the first key not below the wanted one: among 3, 7 and 9, a search for
    // 8 stops at 9, which is no match.
    return entry == last || entry->key != key;
}

} // namespace OxErrTool
