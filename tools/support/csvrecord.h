#ifndef OXERR_TOOL_CSVRECORD_H
#define OXERR_TOOL_CSVRECORD_H

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace OxErrTool {

/// One record of a CSV file as RFC 4180 writes it: the fields separated by
/// commas (or separator), a field with the separator, a double quote, CR or
/// LF in double quotes (its quotes doubled), the record ended by CRLF. A null
/// field is empty.
QString csvRecord(const QStringList& fields, QChar separator = QLatin1Char(','));

/// The separator a spreadsheet of the user's locale splits a CSV file on:
/// ';' where the locale writes a decimal comma (as Germany does), else ','.
QChar spreadsheetSeparator();

/// A text field as a spreadsheet must show it, not run it: a text that
/// starts with '=', '+', '-', '@', a tab or a CR would be taken as a formula,
/// so it gets the usual guard, a leading apostrophe, which makes the cell
/// text. Numbers are no text fields and are written as they are.
QString csvText(const QString& text);

} // namespace OxErrTool

#endif // OXERR_TOOL_CSVRECORD_H
