#ifndef OXERR_TOOL_JSONSTREAM_H
#define OXERR_TOOL_JSONSTREAM_H

#include <QtCore/QString>
#include <QtCore/QVector>

QT_BEGIN_NAMESPACE
class QLatin1String;
class QTextStream;
QT_END_NAMESPACE

namespace OxErrTool {

/// Writes one JSON document as it goes, byte for byte as QJsonDocument's
/// indented form would give it, so that output of any size costs no more
/// memory than its deepest nesting. The caller gives the members of each
/// object in the order QJsonObject keeps them: sorted by name.
class JsonStream
{
public:
    explicit JsonStream(QTextStream& out);

    void beginArray();
    void endArray();
    void beginObject();
    void endObject();

    /// The name of the next member of the current object.
    void name(QLatin1String name);

    /// A string value; the null string as null.
    void text(const QString& value);
    void boolean(bool value);

private:
    void beginValue();
    void begin(char bracket);
    void end(char bracket);
    void indent(int depth);

    QTextStream& m_out;
    /// For each open array or object, the values written into it so far.
    QVector<int> m_counts;
    bool m_afterName = false;
};

/// Makes out write UTF-8, JSON's encoding, whatever the locale's (the ANSI
/// code page on Windows); what was written before goes out first.
void useJsonEncoding(QTextStream& out);

/// A string in JSON's quotes, escaped as QJsonDocument escapes it.
QString jsonString(const QString& value);

} // namespace OxErrTool

#endif // OXERR_TOOL_JSONSTREAM_H
