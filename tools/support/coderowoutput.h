#ifndef OXERR_TOOL_CODEROWOUTPUT_H
#define OXERR_TOOL_CODEROWOUTPUT_H

#include "cataloguerows.h"

#include <QtCore/QJsonArray>
#include <QtCore/QList>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

namespace OxErrTool {

/// The rows as CSV for spreadsheets: a header record, then one record per
/// code: code (hexadecimal), code (signed decimal), module, sub-module,
/// symbol, text.
void writeCodeRowsCsv(QTextStream& out, const QList<CodeRow>& rows);

/// One line per code: "0x00300401 AXIS_ERR_DRIVE_NOT_READY "Drive not ready"".
void writeCodeRowList(QTextStream& out, const QList<CodeRow>& rows);

/// One object per code, with the fields of lookup's answers.
QJsonArray codeRowsJson(const QList<CodeRow>& rows);

} // namespace OxErrTool

#endif // OXERR_TOOL_CODEROWOUTPUT_H
