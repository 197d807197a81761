/*
 * Builds CSV records from lists of fields. csvRecord does the quoting, while csvText is a separate
 * step that callers apply to text fields beforehand, so its apostrophe ends up inside the quotes.
 */
#include "csvrecord.h"

#include <QtCore/QLocale>

namespace OxErrTool {
namespace {

// Inner quotes are doubled before the outer ones are added, or those would be doubled too: a"b
// becomes "a""b". The separator matters, as a;b needs quotes only when ';' separates.
QString csvField(const QString& field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(QLatin1Char('"')) ||
                             field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return field;
    QString result = field;
    result.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

} // namespace

QString csvRecord(const QStringList& fields, QChar separator)
{
    QString record;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += separator;
        record += csvField(fields.at(i), separator);
    }
    return record + QLatin1String("\r\n");
}

// With a decimal comma, a comma separator would clash with numbers such as 1,5.
QChar spreadsheetSeparator()
{
    return QLocale::system().decimalPoint() == QLatin1Char(',') ? QLatin1Char(';')
                                                                : QLatin1Char(',');
}

QString csvText(const QString& text)
{
    // Needed before at(0), which must not be called on an empty string.
    if (text.isEmpty())
        return text;
    switch (text.at(0).unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return QLatin1Char('\'') + text;
    default:
        return text;
    }
}

} // namespace OxErrTool
