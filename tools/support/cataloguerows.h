#ifndef OXERR_TOOL_CATALOGUEROWS_H
#define OXERR_TOOL_CATALOGUEROWS_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QList>
#include <QtCore/QString>

namespace OxErrTool {

/// One error entry of a catalogue with what a reader needs beside it.
struct CodeRow
{
    /// The code under which the database answers the entry.
    quint32 code = 0;
    QString moduleName;
    quint32 subModuleKey = 0;
    QString subModuleName;
    QString subModuleSymbol;
    QString symbol;
    QString text;
    /// The text in the language asked for, where a translation file has it;
    /// null otherwise, and when no language was asked for.
    QString translation;
};

/// The code the database finds an entry under: the key itself for the
/// ranges filed under the whole code, else module, sub-module and key.
quint32 entryCode(quint32 moduleCode, quint32 subModuleKey, quint32 key);

/// Every entry of the module, sub-module by sub-module in key order.
QList<CodeRow> codeRows(const OxErrModule& module);

} // namespace OxErrTool

#endif // OXERR_TOOL_CATALOGUEROWS_H
