/*
 * Compares two catalogue sets in three steps. Modules are paired by module code and their names,
 * headers and sub-modules compared; then every code recorded in either set is answered by both
 * sets, and the differing answers are filed under their module. Last, a removed and an added
 * module with the same first header are linked as one move. That step needs the kinds set by the
 * first, and the counts rely on its links to take the pair as one change.
 */
#include "cataloguediff.h"

#include "model/oxerrcodelayout.h"

#include <QtCore/QSet>

#include <algorithm>

namespace OxErrTool {
namespace {

// The headers that give a module, each once, the one the database reads first.
QStringList headersOf(const SetModule* module)
{
    QStringList result;
    if (!module)
        return result;
    for (const ModuleSource& source : module->sources) {
        if (!result.contains(source.header))
            result << source.header;
    }
    return result;
}

// The pointer leads into the set, which has to outlive it; null means that the set has no such
// module.
const SetModule* find(const CatalogueSet& set, quint32 moduleCode)
{
    const auto it = set.modules().constFind(moduleCode);
    return it == set.modules().constEnd() ? nullptr : &*it;
}

// The set's modules by the module code that the database seeks their codes
// under.
QHash<quint32, const SetModule*> modulesByField(const CatalogueSet& set)
{
    QHash<quint32, const SetModule*> result;
    for (auto it = set.modules().constBegin(); it != set.modules().constEnd(); ++it) {
        // Several module codes can share one field, as bits outside it are dropped here; the first
        // one met keeps the place.
        const quint32 field = OxErrCode::moduleCode(it.key());
        if (!result.contains(field))
            result.insert(field, &*it);
    }
    return result;
}

// The code of each entry of each module: its module, sub-module and error
// key together (for the whole-code ranges that is the key itself).
void collectCodes(const CatalogueSet& set, QSet<quint32>& codes)
{
    for (const SetModule& module : set.modules()) {
        const quint32 moduleCode = OxErrCode::moduleCode(OxErrCode::bits(module.record.moduleCode));
        const OxErrSubModuleMap& subModules = module.record.subModules;
        for (auto sub = subModules.constBegin(); sub != subModules.constEnd(); ++sub) {
            // Key parts are masked separately and joined with OR, so equal codes from both sets
            // fall together in the set.
            const quint32 subModuleKey = OxErrCode::subModuleKey(sub.key());
            for (auto entry = sub->errorCodes.constBegin(); entry != sub->errorCodes.constEnd();
                 ++entry)
                codes.insert(moduleCode | subModuleKey | OxErrCode::errorKey(entry.key()));
        }
    }
}

QList<SubModuleDifference> compareSubModules(const SetModule* before, const SetModule* after)
{
    // Stands in for the side that lacks the module, so that all sub-modules of the other side come
    // out as Added or Removed. The references below may bind to it, so it has to live as long as
    // they do.
    const OxErrSubModuleMap none;
    const OxErrSubModuleMap& old = before ? before->record.subModules : none;
    const OxErrSubModuleMap& now = after ? after->record.subModules : none;
    // The union of the keys, sorted because unique() only drops neighbours. Old keys 1, 2 and new
    // keys 2, 3 give 1, 2, 3: 1 is Removed, 2 is compared, 3 is Added.
    QList<quint32> keys = old.keys() + now.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    QList<SubModuleDifference> result;
    for (const quint32 key : qAsConst(keys)) {
        // Of a key filed twice, the database finds the first.
        const auto o = old.constFind(key);
        const auto n = now.constFind(key);
        SubModuleDifference d;
        d.key = key;
        if (o != old.constEnd()) {
            d.oldName = o->name;
            d.oldSymbol = o->symbol;
        }
        if (n != now.constEnd()) {
            d.newName = n->name;
            d.newSymbol = n->symbol;
        }
        if (o == old.constEnd()) {
            d.kind = SubModuleDifference::Added;
        } else if (n == now.constEnd()) {
            d.kind = SubModuleDifference::Removed;
        } else {
            d.kind = SubModuleDifference::Changed;
            d.nameChanged = d.oldName != d.newName;
            d.symbolChanged = d.oldSymbol != d.newSymbol;
            // On both sides and equal in name and symbol: no difference to list.
            if (!d.nameChanged && !d.symbolChanged)
                continue;
        }
        result << d;
    }
    return result;
}

// Either side may be null where the set lacks the module. The result is filled in even if nothing
// differs; hasDifference() sorts such modules out later, once the codes have been added.
ModuleDifference compareModule(quint32 moduleCode, const SetModule* before, const SetModule* after)
{
    ModuleDifference d;
    d.moduleCode = moduleCode;
    d.kind = !before  ? ModuleDifference::Added
             : !after ? ModuleDifference::Removed
                      : ModuleDifference::Changed;
    if (before)
        d.oldName = before->record.moduleName;
    if (after)
        d.newName = after->record.moduleName;
    d.oldHeaders = headersOf(before);
    d.newHeaders = headersOf(after);
    if (before && after) {
        d.nameChanged = d.oldName != d.newName;
        // Only the first header counts, being the one the database reads. first() needs a source
        // on both sides.
        d.moved = d.oldHeaders.first() != d.newHeaders.first();
    }
    const QSet<QString> oldSet(d.oldHeaders.cbegin(), d.oldHeaders.cend());
    const QSet<QString> newSet(d.newHeaders.cbegin(), d.newHeaders.cend());
    // A lone header replaced by another is a move, not a change of claims: from {a.h} to {b.h}
    // both sizes are 1. From {a.h} to {a.h, b.h} the new size is 2 and the sets differ, so it is
    // true. Order alone does not count, as sets are compared.
    d.claimsChanged = (d.oldHeaders.size() > 1 || d.newHeaders.size() > 1) && oldSet != newSet;

    // The first header that newly claims a shared module code. From {a.h} to {a.h, b.h} it is b.h,
    // which makes the change incompatible; from {a.h, b.h} to {a.h} there is none, and the change
    // is compatible.
    QString claimant;
    if (d.newHeaders.size() > 1) {
        for (const QString& header : qAsConst(d.newHeaders)) {
            if (!oldSet.contains(header)) {
                claimant = header;
                break;
            }
        }
    }
    d.incompatible = d.moved || !claimant.isNull();
    if (d.incompatible) {
        // A move without a new rival claim, as from {a.h} to {b.h}: the header moved to is named
        // instead.
        if (claimant.isNull())
            claimant = d.newHeaders.first();
        d.claimingHeader = claimant;
        // after is not null here: a move needs both sides, and a claimant comes from the new
        // headers.
        for (const ModuleSource& source : after->sources) {
            if (source.header == claimant) {
                d.claimLocation = source.moduleLocation();
                break;
            }
        }
    }
    if (after && !after->sources.isEmpty())
        d.moduleLocation = after->sources.first().moduleLocation();
    d.subModules = compareSubModules(before, after);
    return d;
}

// False when the code is answered alike on both sides.
bool compareCode(quint32 code, const DatabaseAnswer& before, const DatabaseAnswer& after,
                 CodeDifference& d)
{
    d.code = code;
    d.before = before;
    d.after = after;
    // Tells the kinds apart by whose entry answers. If neither side has an entry of its own, the
    // code counts as alike, even where the global answers differ.
    if (before.isOwn() && after.isOwn())
        d.kind = CodeDifference::Changed;
    else if (after.isOwn())
        d.kind = before.isKnown() ? CodeDifference::HidesGlobal : CodeDifference::Added;
    else if (before.isOwn())
        d.kind = after.isKnown() ? CodeDifference::FromGlobal : CodeDifference::Removed;
    else
        return false;
    if (before.isKnown() && after.isKnown()) {
        d.symbolChanged = before.symbol != after.symbol;
        // The two text flags exclude each other: "abc" to "" is only emptied, "" to "abc" is only
        // changed.
        d.textEmptied = !before.text.isEmpty() && after.text.isEmpty();
        d.textChanged = !d.textEmptied && before.text != after.text;
    }
    // Only Changed needs a visible difference. With HidesGlobal and FromGlobal the answering entry
    // is another one, which is reported even if symbol and text are the same.
    if (d.kind == CodeDifference::Changed && !d.symbolChanged && !d.textChanged && !d.textEmptied)
        return false;
    // A removed code has no symbol to compare, so its kind has to be tested as well. A new text
    // under the same symbol is compatible.
    d.incompatible = d.kind == CodeDifference::Removed || d.symbolChanged;
    return true;
}

SourceLocation defineLocation(const QHash<quint32, const SetModule*>& modules, quint32 code,
                              const QString& symbol)
{
    const SetModule* module = modules.value(OxErrCode::moduleCode(code));
    return module ? module->sources.first().symbolLocation(symbol) : SourceLocation();
}

// d.incompatible needs no test: it comes from a move or from a new claimant, and the latter sets
// claimsChanged too.
bool hasDifference(const ModuleDifference& d)
{
    return d.kind != ModuleDifference::Changed || d.nameChanged || d.moved || d.claimsChanged ||
           !d.subModules.isEmpty() || !d.codes.isEmpty();
}

} // namespace

int CatalogueDifference::incompatibleCount() const
{
    int count = 0;
    for (const ModuleDifference& module : modules) {
        // The added half of a move counts for both, and the removed half below adds nothing: a
        // module of 20 codes that moved counts 1.
        if (module.renumberedFrom != 0) {
            ++count;
            continue;
        }
        if (module.renumberedTo != 0)
            continue;
        count += module.incompatible ? 1 : 0;
        count += int(std::count_if(module.codes.begin(), module.codes.end(),
                                   [](const CodeDifference& d) { return d.incompatible; }));
    }
    return count;
}

int CatalogueDifference::compatibleCount() const
{
    int count = 0;
    for (const ModuleDifference& module : modules) {
        if (module.renumberedFrom != 0 || module.renumberedTo != 0)
            continue;
        // A move to another header is left out, as it is always incompatible and counted there.
        const bool itself =
            module.kind != ModuleDifference::Changed || module.nameChanged || module.claimsChanged;
        count += itself && !module.incompatible ? 1 : 0;
        // Sub-module differences all count as compatible, removed ones too, even in an
        // incompatible module.
        count += module.subModules.size();
        count += int(std::count_if(module.codes.begin(), module.codes.end(),
                                   [](const CodeDifference& d) { return !d.incompatible; }));
    }
    return count;
}

CatalogueDifference compareCatalogues(const CatalogueSet& before, const CatalogueSet& after)
{
    // A sorted map, which gives the result its ascending order and lets modules be added while the
    // codes are filed.
    QMap<quint32, ModuleDifference> modules;
    QList<quint32> moduleCodes = before.modules().keys() + after.modules().keys();
    std::sort(moduleCodes.begin(), moduleCodes.end());
    moduleCodes.erase(std::unique(moduleCodes.begin(), moduleCodes.end()), moduleCodes.end());
    for (const quint32 moduleCode : qAsConst(moduleCodes))
        modules.insert(moduleCode, compareModule(moduleCode, find(before, moduleCode),
                                                 find(after, moduleCode)));

    QSet<quint32> codeSet;
    collectCodes(before, codeSet);
    collectCodes(after, codeSet);
    QList<quint32> codes(codeSet.cbegin(), codeSet.cend());
    std::sort(codes.begin(), codes.end());
    // Both sets are asked for the codes of both, so that a code recorded on one side only shows
    // what the other answers: its global sub-module or nothing.
    const QHash<quint32, DatabaseAnswer> oldAnswers = before.answers(codes);
    const QHash<quint32, DatabaseAnswer> newAnswers = after.answers(codes);
    const QHash<quint32, const SetModule*> oldModules = modulesByField(before);
    const QHash<quint32, const SetModule*> newModules = modulesByField(after);
    for (const quint32 code : qAsConst(codes)) {
        CodeDifference d;
        if (!compareCode(code, oldAnswers.value(code), newAnswers.value(code), d))
            continue;
        // A code that lost its own entry has its define only in the old headers.
        const bool aboutOld =
            d.kind == CodeDifference::Removed || d.kind == CodeDifference::FromGlobal;
        d.location = aboutOld ? defineLocation(oldModules, code, d.before.symbol)
                              : defineLocation(newModules, code, d.after.symbol);
        const quint32 moduleCode = OxErrCode::moduleCode(code);
        auto module = modules.find(moduleCode);
        if (module == modules.end()) {
            // A module that records a code with bits outside the module
            // field: its codes are shown with it.
            const SetModule* owner = newModules.value(moduleCode, oldModules.value(moduleCode));
            if (owner)
                module = modules.find(OxErrCode::bits(owner->record.moduleCode));
        }
        if (module == modules.end())
            module = modules.insert(moduleCode, compareModule(moduleCode, nullptr, nullptr));
        module->codes << d;
    }

    // A header that gives another module code now: its module moved.
    for (ModuleDifference& gone : modules) {
        if (gone.kind != ModuleDifference::Removed || gone.oldHeaders.isEmpty())
            continue;
        for (ModuleDifference& added : modules) {
            // An added module is linked once at most. With several candidates the lowest module
            // code wins, as the map is ascending. value(0) gives a null string where there are no
            // headers.
            if (added.kind == ModuleDifference::Added && added.renumberedFrom == 0 &&
                added.newHeaders.value(0) == gone.oldHeaders.first()) {
                gone.renumberedTo = added.moduleCode;
                added.renumberedFrom = gone.moduleCode;
                break;
            }
        }
    }

    CatalogueDifference result;
    for (const ModuleDifference& module : qAsConst(modules)) {
        if (hasDifference(module))
            result.modules << module;
    }
    return result;
}

} // namespace OxErrTool
