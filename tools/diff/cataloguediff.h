#ifndef OXERR_TOOL_CATALOGUEDIFF_H
#define OXERR_TOOL_CATALOGUEDIFF_H

#include "catalogueset.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace OxErrTool {

/// How one code is answered differently. Codes are compared by what the
/// error database answers for them, so that an entry that takes over from the
/// global sub-module (or hands a code back to it) is seen as the reader of a
/// log sees it.
struct CodeDifference
{
    enum Kind
    {
        Added,       ///< answered by its own entry now, by nothing before
        Removed,     ///< answered by its own entry before, by nothing now
        Changed,     ///< its own entry on both sides, with another symbol or text
        HidesGlobal, ///< its own entry now; the global sub-module answered it before
        FromGlobal   ///< the global sub-module answers it now instead of its own entry
    };

    Kind kind = Added;
    quint32 code = 0;
    DatabaseAnswer before;
    DatabaseAnswer after;
    bool symbolChanged = false;
    bool textChanged = false;
    /// The text is empty now and was not (textChanged is then false).
    bool textEmptied = false;
    /// Another meaning for a number that logs and manuals already hold: the
    /// code is answered no more, or by another symbol.
    bool incompatible = false;
    /// The define this is about: the old one for a code that lost its own
    /// entry, else the new one.
    SourceLocation location;
};

struct SubModuleDifference
{
    enum Kind
    {
        Added,
        Removed,
        Changed
    };

    Kind kind = Added;
    quint32 key = 0;
    QString oldName;
    QString newName;
    QString oldSymbol;
    QString newSymbol;
    bool nameChanged = false;
    bool symbolChanged = false;
};

struct ModuleDifference
{
    enum Kind
    {
        Added,
        Removed,
        Changed
    };

    Kind kind = Changed;
    quint32 moduleCode = 0;
    QString oldName;
    QString newName;
    /// The headers that give the module code, the one the database reads first.
    QStringList oldHeaders;
    QStringList newHeaders;
    bool nameChanged = false;
    /// The database reads the module from another header than before.
    bool moved = false;
    /// More than one header gives the module code on one side, and the
    /// headers that do are not the same as before.
    bool claimsChanged = false;
    /// The module code is claimed by a header that did not give it before.
    bool incompatible = false;
    /// That header (or, where the module moved, the one it moved to), and
    /// where it gives the module code.
    QString claimingHeader;
    SourceLocation claimLocation;
    /// Where the module code is given now (headers only).
    SourceLocation moduleLocation;
    /// The module's header gives another module code now: the module it
    /// moved to (on the removed one) or from (on the added one). Its codes'
    /// changes follow from the move.
    quint32 renumberedTo = 0;
    quint32 renumberedFrom = 0;
    /// In ascending order of key.
    QList<SubModuleDifference> subModules;
    /// In ascending order of code.
    QList<CodeDifference> codes;

    /// The module's name now, or before where it is gone.
    QString name() const { return kind == Removed ? oldName : newName; }
};

struct CatalogueDifference
{
    /// Modules with a difference, in ascending order of module code.
    QList<ModuleDifference> modules;

    bool isEmpty() const { return modules.isEmpty(); }
    /// A module that moved to another module code counts once, its codes'
    /// changes not at all.
    int incompatibleCount() const;
    int compatibleCount() const;
};

/// Every difference between the catalogues of two sets, modules, sub-modules
/// and codes, with what the database answers on each side.
CatalogueDifference compareCatalogues(const CatalogueSet& before, const CatalogueSet& after);

} // namespace OxErrTool

#endif // OXERR_TOOL_CATALOGUEDIFF_H
