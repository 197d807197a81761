#ifndef OXERR_TOOL_CODEROWOUTPUT_H
#define OXERR_TOOL_CODEROWOUTPUT_H

#include "cataloguerows.h"

#include <QtCore/QJsonArray>
#include <QtCore/QList>
#include <QtCore/QStringList>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

namespace OxErrTool {

/// The forms the commands that list codes write: text, json, csv and
/// spreadsheet.
const QStringList& codeRowFormats();

/// Whether format is one of the two record forms: csv, as RFC 4180 writes
/// it (a header record, then one record per code: code, signed code,
/// module, sub-module, symbol, text), or spreadsheet, the same records as a
/// spreadsheet of the user's locale opens them (UTF-8 with a byte-order
/// mark, by which a spreadsheet knows the encoding, and the locale's
/// separator, spreadsheetSeparator).
bool isRecordFormat(const QString& format);
/// The rows in the record form format names.
void writeCodeRecords(QTextStream& out, const QList<CodeRow>& rows, const QString& format);

/// One line per code: "0x00300401 AXIS_ERR_DRIVE_NOT_READY "Drive not ready"".
void writeCodeRowList(QTextStream& out, const QList<CodeRow>& rows);

/// One object per code, with the fields of lookup's answers, and
/// translatedText where a row has a translation. The listing and the records
/// show a row's translation in place of its text.
QJsonArray codeRowsJson(const QList<CodeRow>& rows);

} // namespace OxErrTool

#endif // OXERR_TOOL_CODEROWOUTPUT_H
