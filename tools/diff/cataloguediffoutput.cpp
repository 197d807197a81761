/*
 * Presents a catalogue difference in three forms: a listing for people, JSON for programs, and
 * error diagnostics for the incompatible changes alone. Each form walks the modules and, inside
 * them, the codes, in the order in which the comparison left them. They treat a module that moved
 * to another module code differently: the listing prints only its headings, JSON keeps all its
 * entries, and the diagnostics give one error for the pair. What is incompatible was decided by
 * the comparison and is only read here.
 */
#include "cataloguediffoutput.h"

#include "console.h"
#include "displaytext.h"
#include "hexcode.h"
#include "output.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTextStream>

#include <algorithm>

namespace OxErrTool {
namespace {

// The three tables are indexed by the value of the Kind enums, so their order has to follow the
// enumerators: ModuleDifference::Removed is 1 and gives "removed". A new kind needs its word here,
// or the index runs past the end. The words also appear in the JSON output, where programs may
// depend on them.
const char* const ModuleKinds[] = {"added", "removed", "changed"};
const char* const SubModuleKinds[] = {"added", "removed", "changed"};
const char* const CodeKinds[] = {"added", "removed", "changed", "hidesGlobal", "fromGlobal"};

QString entryText(const DatabaseAnswer& answer)
{
    return symbolText(answer.symbol) + QLatin1Char(' ') + quoted(answer.text);
}

QString headerList(const QStringList& headers)
{
    return headers.isEmpty() ? QStringLiteral("none")
                             : displayText(headers.join(QStringLiteral(", ")));
}

QString incompatibleMark(bool incompatible)
{
    return incompatible ? QStringLiteral(" (incompatible)") : QString();
}

// Writes the line that names the module, then one indented line for each thing that changed in the
// module itself. A removed module is shown with its old name, any other with its new one.
void writeModuleHeading(QTextStream& out, const ModuleDifference& module)
{
    out << "module " << hexCode(module.moduleCode) << ' ' << quoted(module.name()) << ": "
        << ModuleKinds[module.kind];
    // Added and removed modules name their header here, as they have no "moved" line to do it.
    if (module.kind == ModuleDifference::Added && !module.newHeaders.isEmpty())
        out << " (header " << displayText(module.newHeaders.first()) << ')';
    if (module.kind == ModuleDifference::Removed && !module.oldHeaders.isEmpty())
        out << " (header " << displayText(module.oldHeaders.first()) << ')';
    out << '\n';
    if (module.nameChanged)
        out << "  name " << quoted(module.oldName) << " -> " << quoted(module.newName) << '\n';
    if (module.renumberedTo != 0)
        out << "  its header gives module code " << hexCode(module.renumberedTo)
            << " now; its codes moved with it (incompatible)\n";
    if (module.renumberedFrom != 0)
        out << "  its header gave module code " << hexCode(module.renumberedFrom)
            << " before (incompatible)\n";
    // Carries the mark for both this line and the next. From {a.h} to {b.h, a.h} the module moved
    // and its claims changed: "moved" is marked, "claimed" is not.
    if (module.moved)
        out << "  moved from header " << displayText(module.oldHeaders.first()) << " to "
            << displayText(module.newHeaders.first()) << incompatibleMark(module.incompatible)
            << '\n';
    // Marked only if the claim is the sole cause. A new module given by two headers prints
    // "(before: none)" and has the mark; one that merely lost a second header has none.
    if (module.claimsChanged)
        out << "  claimed by headers " << headerList(module.newHeaders)
            << " (before: " << headerList(module.oldHeaders) << ')'
            << incompatibleMark(module.incompatible && !module.moved) << '\n';
}

void writeSubModule(QTextStream& out, const SubModuleDifference& sub)
{
    const QString prefix = QStringLiteral("  sub-module ") + hexCode(sub.key) + QLatin1Char(' ');
    switch (sub.kind) {
    case SubModuleDifference::Added:
        out << prefix << "added " << symbolText(sub.newSymbol) << ' ' << quoted(sub.newName)
            << '\n';
        break;
    case SubModuleDifference::Removed:
        out << prefix << "removed " << symbolText(sub.oldSymbol) << ' ' << quoted(sub.oldName)
            << '\n';
        break;
    case SubModuleDifference::Changed:
        // Name and symbol get a line each, so one changed sub-module can take two lines, both with
        // the full prefix so that each can be read alone.
        if (sub.nameChanged)
            out << prefix << "name " << quoted(sub.oldName) << " -> " << quoted(sub.newName)
                << '\n';
        if (sub.symbolChanged)
            out << prefix << "symbol " << symbolText(sub.oldSymbol) << " -> "
                << symbolText(sub.newSymbol) << '\n';
        break;
    }
}

// The symbol and text lines of a code answered on both sides.
void writeAnswerChanges(QTextStream& out, const QString& prefix, const CodeDifference& code)
{
    // Only the symbol line bears the mark, because a code with its own entry on both sides is
    // incompatible through its symbol alone.
    if (code.symbolChanged)
        out << prefix << "symbol " << symbolText(code.before.symbol) << " -> "
            << symbolText(code.after.symbol) << incompatibleMark(code.incompatible) << '\n';
    if (code.textChanged)
        out << prefix << "text " << quoted(code.before.text) << " -> " << quoted(code.after.text)
            << '\n';
    // The new text is empty, so the old one is shown instead of an arrow to nothing.
    if (code.textEmptied)
        out << prefix << "text emptied (was " << quoted(code.before.text) << ")\n";
}

// Writes one code as one line, except for a changed one, which takes a line for the symbol and one
// for the text as needed.
void writeCode(QTextStream& out, const CodeDifference& code)
{
    const QString prefix = QStringLiteral("  code ") + hexCode(code.code) + QLatin1Char(' ');
    switch (code.kind) {
    case CodeDifference::Added:
        out << prefix << "added " << entryText(code.after) << '\n';
        break;
    case CodeDifference::Removed:
        // The mark is fixed, since the comparison makes every removed code incompatible.
        out << prefix << "removed " << entryText(code.before) << incompatibleMark(true) << '\n';
        break;
    case CodeDifference::Changed:
        writeAnswerChanges(out, prefix, code);
        break;
    // Here, as with FromGlobal, both answers are shown in full, and the mark appears only if the
    // symbols differ: the same symbol from another entry still means the same to the reader of a
    // log.
    case CodeDifference::HidesGlobal:
        out << prefix << "now its own " << entryText(code.after) << ", before the global "
            << entryText(code.before) << incompatibleMark(code.incompatible) << '\n';
        break;
    case CodeDifference::FromGlobal:
        out << prefix << "now the global " << entryText(code.after) << ", before its own "
            << entryText(code.before) << incompatibleMark(code.incompatible) << '\n';
        break;
    }
}

QJsonArray stringsJson(const QStringList& strings)
{
    return QJsonArray::fromStringList(strings);
}

QJsonValue databaseAnswerJson(const DatabaseAnswer& answer)
{
    // An unknown code becomes null as a whole, which keeps it apart from an entry whose text is
    // empty.
    if (!answer.isKnown())
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{QStringLiteral("symbol"), jsonText(answer.symbol)},
                       {QStringLiteral("text"), jsonText(answer.text)},
                       {QStringLiteral("fromGlobalSubModule"), answer.fromGlobalSubModule}};
}

// Both members are put in whatever the location holds; a line number that is not above 0 becomes
// null, so readers need not know of such values.
void addLocation(QJsonObject& object, const SourceLocation& location)
{
    object.insert(QStringLiteral("file"), jsonText(location.file));
    object.insert(QStringLiteral("line"),
                  location.line > 0 ? QJsonValue(location.line) : QJsonValue(QJsonValue::Null));
}

QJsonObject subModuleDifferenceJson(const SubModuleDifference& sub)
{
    // The names of the changed parts, so that a reader need not compare old and new values. The
    // list is empty for an added or removed sub-module, where "change" says it all.
    QStringList changes;
    if (sub.nameChanged)
        changes << QStringLiteral("name");
    if (sub.symbolChanged)
        changes << QStringLiteral("symbol");
    // An added sub-module has no old side and a removed one no new side. The members of the
    // missing side are null, but the keys are still there, so every object has the same shape.
    const bool hadOld = sub.kind != SubModuleDifference::Added;
    const bool hasNew = sub.kind != SubModuleDifference::Removed;
    return QJsonObject{
        {QStringLiteral("key"), hexCode(sub.key)},
        {QStringLiteral("change"), QLatin1String(SubModuleKinds[sub.kind])},
        {QStringLiteral("changes"), stringsJson(changes)},
        {QStringLiteral("oldName"), hadOld ? jsonText(sub.oldName) : QJsonValue()},
        {QStringLiteral("newName"), hasNew ? jsonText(sub.newName) : QJsonValue()},
        {QStringLiteral("oldSymbol"), hadOld ? jsonText(sub.oldSymbol) : QJsonValue()},
        {QStringLiteral("newSymbol"), hasNew ? jsonText(sub.newSymbol) : QJsonValue()}};
}

QJsonObject codeDifferenceJson(const CodeDifference& code)
{
    QStringList changes;
    if (code.symbolChanged)
        changes << QStringLiteral("symbol");
    if (code.textChanged)
        changes << QStringLiteral("text");
    // A word of its own, and never beside "text", as the comparison sets only one of the two
    // flags.
    if (code.textEmptied)
        changes << QStringLiteral("textEmptied");
    QJsonObject result{{QStringLiteral("code"), hexCode(code.code)},
                       {QStringLiteral("change"), QLatin1String(CodeKinds[code.kind])},
                       {QStringLiteral("changes"), stringsJson(changes)},
                       {QStringLiteral("old"), databaseAnswerJson(code.before)},
                       {QStringLiteral("new"), databaseAnswerJson(code.after)},
                       {QStringLiteral("incompatible"), code.incompatible}};
    // Codes have a location in any case, unlike modules, which get theirs only if incompatible.
    addLocation(result, code.location);
    return result;
}

QJsonObject moduleDifferenceJson(const ModuleDifference& module)
{
    QStringList changes;
    if (module.nameChanged)
        changes << QStringLiteral("name");
    // A move to another header of the same module code. A move to another module code is told by
    // the two renumbered members below.
    if (module.moved)
        changes << QStringLiteral("header");
    if (module.claimsChanged)
        changes << QStringLiteral("claims");
    QJsonArray subModules;
    for (const SubModuleDifference& sub : module.subModules)
        subModules.append(subModuleDifferenceJson(sub));
    QJsonArray codes;
    for (const CodeDifference& code : module.codes)
        codes.append(codeDifferenceJson(code));
    // Decides only which names become null. The header lists are arrays on both sides, empty where
    // the module was missing.
    const bool hadOld = module.kind != ModuleDifference::Added;
    const bool hasNew = module.kind != ModuleDifference::Removed;
    QJsonObject result{
        {QStringLiteral("moduleCode"), hexCode(module.moduleCode)},
        {QStringLiteral("change"), QLatin1String(ModuleKinds[module.kind])},
        {QStringLiteral("changes"), stringsJson(changes)},
        {QStringLiteral("oldName"), hadOld ? jsonText(module.oldName) : QJsonValue()},
        {QStringLiteral("newName"), hasNew ? jsonText(module.newName) : QJsonValue()},
        {QStringLiteral("oldHeaders"), stringsJson(module.oldHeaders)},
        {QStringLiteral("newHeaders"), stringsJson(module.newHeaders)},
        {QStringLiteral("incompatible"), module.incompatible},
        {QStringLiteral("subModules"), subModules},
        {QStringLiteral("codes"), codes}};
    // The file and line are those of the claim that makes the module incompatible; a compatible
    // module has no such claim and lacks both members.
    if (module.incompatible)
        addLocation(result, module.claimLocation);
    // Only where the module's header moved to another module code.
    if (module.renumberedTo != 0)
        result.insert(QStringLiteral("renumberedTo"), hexCode(module.renumberedTo));
    if (module.renumberedFrom != 0)
        result.insert(QStringLiteral("renumberedFrom"), hexCode(module.renumberedFrom));
    return result;
}

void reportError(Console& console, const SourceLocation& location, const QString& text)
{
    console.diagnostic(location.file, location.line, QStringLiteral("error"), text);
}

// Why an incompatible change of a code breaks the logs that hold it; %1 is
// the code, %2 the symbol that answered it before, %3 the one that answers
// now.
const char* incompatibilityText(CodeDifference::Kind kind)
{
    switch (kind) {
    case CodeDifference::Removed:
        return "code %1 (%2) is removed; logs and manuals that hold it find no text for it "
               "(keep its define)";
    case CodeDifference::FromGlobal:
        return "code %1 (%2) is removed; the global sub-module answers it now as %3 (keep its "
               "define)";
    // The markers are numbered by meaning, not by place: here the new symbol %3 comes before the
    // old %2, and reportCode() can pass the same arguments for this text as for the others.
    case CodeDifference::HidesGlobal:
        return "code %1 (%3) hides the global entry %2 that answered it before; a new meaning "
               "needs a new code";
    // Both leave the switch for the text at the end. In practice that is Changed: an added code
    // had no symbol before, so the comparison never calls it incompatible.
    case CodeDifference::Added:
    case CodeDifference::Changed:
        break;
    }
    return "code %1 changes its symbol from %2 to %3; a new meaning needs a new code";
}

// Expects an incompatible code. All values are passed to one arg() call, which fills the markers
// in a single pass, so a percent sign in a symbol is not taken for a marker.
void reportCode(Console& console, const CodeDifference& code)
{
    const QString text = QString::fromLatin1(incompatibilityText(code.kind));
    // A removed code has no symbol now, and its text no %3.
    reportError(console, code.location,
                code.kind == CodeDifference::Removed
                    ? text.arg(hexCode(code.code), code.before.symbol)
                    : text.arg(hexCode(code.code), code.before.symbol, code.after.symbol));
}

} // namespace

void writeDifferenceListing(QTextStream& out, const CatalogueDifference& difference)
{
    // Puts the blank line between modules only, not before the first or after the last.
    bool first = true;
    for (const ModuleDifference& module : difference.modules) {
        if (!first)
            out << '\n';
        first = false;
        writeModuleHeading(out, module);
        // A module that moved to another module code: its entries moved too.
        if (module.renumberedTo != 0 || module.renumberedFrom != 0)
            continue;
        // Sub-modules come before codes, each group ascending as the comparison sorted it.
        for (const SubModuleDifference& sub : module.subModules)
            writeSubModule(out, sub);
        for (const CodeDifference& code : module.codes)
            writeCode(out, code);
    }
}

// Nothing is left out for a moved module: its entries are all there, and the renumbered members
// let the reader tell why they changed.
QJsonObject differenceJson(const CatalogueDifference& difference)
{
    QJsonArray modules;
    for (const ModuleDifference& module : difference.modules)
        modules.append(moduleDifferenceJson(module));
    // A number here, while the member of the same name in modules and codes is true or false. It
    // can be lower than the number of codes marked true, as a moved module counts once.
    return QJsonObject{{QStringLiteral("modules"), modules},
                       {QStringLiteral("incompatible"), difference.incompatibleCount()}};
}

// Reports as many errors as incompatibleCount() counts: one for a pair that moved, otherwise one
// for an incompatible module and one for each incompatible code. A change to the rules there has
// to be made here too, or the number and the messages part.
void reportIncompatibleChanges(Console& console, const CatalogueDifference& difference)
{
    for (const ModuleDifference& module : difference.modules) {
        // One finding for a module that moved: its codes change with it.
        if (module.renumberedTo != 0)
            continue;
        // The error is given at the added half, because its header still exists and has a place to
        // point to.
        if (module.renumberedFrom != 0) {
            // The codes that were lost are listed under the removed half, so it is sought by its
            // old module code. Only codes of kind Removed count, not those that the global
            // sub-module answers now.
            int codes = 0;
            for (const ModuleDifference& gone : difference.modules) {
                if (gone.moduleCode == module.renumberedFrom)
                    codes = int(std::count_if(
                        gone.codes.begin(), gone.codes.end(),
                        [](const CodeDifference& d) { return d.kind == CodeDifference::Removed; }));
            }
            // The first arg() fills %1 to %3. The two after it each take the lowest marker left,
            // %4 for the count and %5 for the plural: 3 gives "codes", 1 gives "code", 0 gives
            // "codes" again.
            reportError(console, module.moduleLocation,
                        QStringLiteral("module of header %1 moved from %2 to %3: its %4 code%5 "
                                       "change; logs and manuals that hold the old codes find no "
                                       "text for them (keep the module code)")
                            .arg(module.newHeaders.value(0), hexCode(module.renumberedFrom),
                                 hexCode(module.moduleCode))
                            .arg(codes)
                            .arg(codes == 1 ? QString() : QStringLiteral("s")));
            // The codes of the new module are skipped, as the one error covers them.
            continue;
        }
        if (module.incompatible) {
            const QString code = hexCode(module.moduleCode);
            // Where the module moved as well as being claimed anew, the move is told, since it
            // changes which header the database reads.
            if (module.moved)
                reportError(console, module.claimLocation,
                            QStringLiteral("module code %1 (%2) is given by header %3 now, "
                                           "by %4 before; a module code belongs to one component")
                                .arg(code, module.newName, module.newHeaders.first(),
                                     module.oldHeaders.first()));
            else
                reportError(console, module.claimLocation,
                            QStringLiteral("module code %1 (%2) is claimed by header %3 too (%4 "
                                           "claim it); a module code belongs to one component")
                                .arg(code, module.newName, module.claimingHeader,
                                     headerList(module.newHeaders)));
        }
        // An incompatible module does not hide its codes: they get errors of their own. Compatible
        // changes are passed over and appear only in the listing and the JSON.
        for (const CodeDifference& code : module.codes) {
            if (code.incompatible)
                reportCode(console, code);
        }
    }
}

} // namespace OxErrTool
