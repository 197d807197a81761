#ifndef OXERR_TOOL_SCRIPTJSON_H
#define OXERR_TOOL_SCRIPTJSON_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace OxErrTool {

/// Compact JSON, written so that it can stand inside an HTML <script>
/// element as it is: no catalogue string can end the element or open a
/// comment there ('<', '>' and '&' are written \u003c, \u003e and \u0026),
/// U+2028 and U+2029 are escaped, and a surrogate that is not half of a
/// pair is written as the escape of that code unit, so the page reads back
/// exactly the UTF-16 string that was written.
class ScriptJson
{
public:
    void beginArray();
    void endArray();
    void number(qint64 value);
    /// A string, or null for a null string.
    void text(const QString& value);

    const QByteArray& bytes() const { return m_bytes; }
    QByteArray take();

private:
    void separate();

    QByteArray m_bytes;
    /// Whether the array being written needs a comma before its next value.
    bool m_needsComma = false;
};

/// One string as ScriptJson writes it: in its double quotes, or null.
QByteArray scriptJsonString(const QString& value);

} // namespace OxErrTool

#endif // OXERR_TOOL_SCRIPTJSON_H
