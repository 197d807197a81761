/*
 * Flattens a module's nested maps into one list of rows, each with its full code and the names
 * around it.
 */
#include "cataloguerows.h"

#include "model/oxerrcodelayout.h"

namespace OxErrTool {

quint32 entryCode(quint32 moduleCode, quint32 subModuleKey, quint32 key)
{
    // Module 0x01000000, sub-module 0x00020000 and key 0x5 join to 0x01020005; a whole-code key
    // already holds all its bits and is returned unchanged.
    return OxErrCode::isWholeCodeKey(key) ? key : (moduleCode | subModuleKey | key);
}

QList<CodeRow> codeRows(const OxErrModule& module)
{
    const quint32 moduleCode = OxErrCode::moduleCode(OxErrCode::bits(module.moduleCode));
    QList<CodeRow> rows;
    for (auto sub = module.subModules.constBegin(); sub != module.subModules.constEnd(); ++sub) {
        for (auto entry = sub->errorCodes.constBegin(); entry != sub->errorCodes.constEnd();
             ++entry) {
            // The translation stays null here; it is for the caller to fill in.
            CodeRow row;
            row.code = entryCode(moduleCode, sub.key(), entry.key());
            row.moduleName = module.moduleName;
            row.subModuleKey = sub.key();
            row.subModuleName = sub->name;
            row.subModuleSymbol = sub->symbol;
            row.symbol = entry->symbol;
            row.text = entry->text;
            rows.append(row);
        }
    }
    return rows;
}

} // namespace OxErrTool
