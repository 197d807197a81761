/*
 * Writes a list of code rows as separated records, as a plain listing or as a JSON array.
 * writeCodeRecords settles encoding and separator and hands the rows to one shared record writer,
 * so the csv and spreadsheet forms hold the same fields. Records and listing show a translation in
 * place of the text, while JSON keeps both.
 */
#include "coderowoutput.h"

#include "csvrecord.h"
#include "formatoption.h"
#include "hexcode.h"
#include "output.h"

#include "model/oxerrcodelayout.h"

#include <QtCore/QJsonObject>
#include <QtCore/QTextStream>

namespace OxErrTool {

namespace {

void writeRecords(QTextStream& out, const QList<CodeRow>& rows, QChar separator)
{
    out << csvRecord({QStringLiteral("code"), QStringLiteral("signed"), QStringLiteral("module"),
                      QStringLiteral("sub-module"), QStringLiteral("symbol"),
                      QStringLiteral("text")},
                     separator);
    // The signed column skips csvText because it must stay a number: 0x80400402 gives -2143288318,
    // and csvText would put an apostrophe before the minus sign. A translation that is empty but
    // not null still replaces the text.
    for (const CodeRow& row : rows)
        out << csvRecord({hexCode(row.code), QString::number(qint32(row.code)),
                          csvText(row.moduleName), csvText(row.subModuleName), csvText(row.symbol),
                          csvText(row.translation.isNull() ? row.text : row.translation)},
                         separator);
}

} // namespace

const QStringList& codeRowFormats()
{
    // Built on the first call and kept, so the returned reference stays valid for the caller.
    static const QStringList formats{Format::Text, Format::Json, Format::Csv, Format::Spreadsheet};
    return formats;
}

bool isRecordFormat(const QString& format)
{
    return format == Format::Csv || format == Format::Spreadsheet;
}

// Any format but the spreadsheet one takes the comma branch, even "text", so isRecordFormat has to
// be asked first.
void writeCodeRecords(QTextStream& out, const QList<CodeRow>& rows, const QString& format)
{
    if (format == Format::Spreadsheet) {
        // The codec is set before the mark is written, or the mark and the rows could go out in
        // the locale's encoding. The stream keeps UTF-8 after the return.
        out.setCodec("UTF-8");
        out << QChar(QChar::ByteOrderMark);
        writeRecords(out, rows, spreadsheetSeparator());
    } else {
        writeRecords(out, rows, QLatin1Char(','));
    }
}

void writeCodeRowList(QTextStream& out, const QList<CodeRow>& rows)
{
    for (const CodeRow& row : rows)
        out << hexCode(row.code) << ' ' << symbolText(row.symbol) << ' '
            << quoted(row.translation.isNull() ? row.text : row.translation) << '\n';
}

QJsonArray codeRowsJson(const QList<CodeRow>& rows)
{
    QJsonArray result;
    for (const CodeRow& row : rows) {
        QJsonObject object{{QStringLiteral("code"), hexCode(row.code)},
                           {QStringLiteral("moduleCode"), hexCode(OxErrCode::moduleCode(row.code))},
                           {QStringLiteral("moduleName"), jsonText(row.moduleName)},
                           {QStringLiteral("subModuleKey"), hexCode(row.subModuleKey)},
                           {QStringLiteral("subModuleName"), jsonText(row.subModuleName)},
                           {QStringLiteral("subModuleSymbol"), jsonText(row.subModuleSymbol)},
                           {QStringLiteral("errorSymbol"), jsonText(row.symbol)},
                           {QStringLiteral("errorText"), jsonText(row.text)}};
        // Inserted before the append, which stores a copy of the object: a later insert would not
        // reach the array.
        if (!row.translation.isNull())
            object.insert(QStringLiteral("translatedText"), row.translation);
        result.append(object);
    }
    return result;
}

} // namespace OxErrTool
