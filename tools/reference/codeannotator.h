#ifndef OXERR_TOOL_CODEANNOTATOR_H
#define OXERR_TOOL_CODEANNOTATOR_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace OxErrTool {

/// Copies a log and puts " [ANNOTATION]" after each error code in it that
/// the catalogue knows, touching no other byte. A code is a word of its own:
/// "0x" and one to eight hexadecimal digits, or, when asked for, a signed
/// 32-bit decimal number; a code inside a longer word or number is none.
/// It reads the log piece by piece and holds back at most the few bytes of a
/// code that a piece may end in, so its memory stays bounded whatever the
/// length of the input or of its lines.
class CodeAnnotator
{
public:
    /// The annotation for a code (e.g. "AXIS_ERR_X: Drive not ready"), or a
    /// null string when the catalogue does not know the code.
    using Lookup = std::function<QString(quint32 code)>;

    CodeAnnotator(Lookup lookup, bool decimal);

    /// The output for the next bytes of the input, as far as it is decided.
    QByteArray feed(const QByteArray& bytes);
    /// The rest of the output once the input has ended.
    QByteArray finish();

    /// Reads up to size bytes, returning as soon as some are there: the
    /// number read, 0 at the end, -1 with the reason in error.
    using Reader = std::function<qint64(char* data, qint64 size, QString& error)>;

    /// Feeds everything read gives to out, writing each piece as soon as it
    /// is read (a log that is still written is annotated as it grows).
    /// False with the reason when a read or a write fails.
    bool copy(const Reader& read, QIODevice& out, QString& error);

private:
    QByteArray scan(bool final);
    void annotate(QByteArray& out, quint32 code) const;

    Lookup m_lookup;
    bool m_decimal;
    /// Bytes not yet decided: the start of a code that may go on.
    QByteArray m_pending;
    /// The byte before m_pending; a space at the start of the input.
    char m_before = ' ';
};

} // namespace OxErrTool

#endif // OXERR_TOOL_CODEANNOTATOR_H
