#ifndef OXERR_REGULARFILE_H
#define OXERR_REGULARFILE_H

#include <QtCore/QString>

QT_BEGIN_NAMESPACE
class QFile;
QT_END_NAMESPACE

// Opening what should be a regular file (a header, a list) without ever
// blocking: the path is opened with O_NONBLOCK, which returns at once also
// for a FIFO without a writer, and what was opened is judged by fstat() on
// that descriptor, so a file renamed in between cannot slip in. Anything
// but a regular file is refused.

/// Why what stands at path is no regular file, as the end of a sentence
/// ("it is a FIFO", "it is a device", "it is a socket", "it is a directory",
/// "it is no regular file"), from lstat(); null for a regular file or a
/// missing path.
QString oxErrKindOfSpecialFile(const QString& path);

/// How an open of what should be a regular file ended.
struct OxErrOpening
{
    bool opened = false;
    /// After a failure: the system's message, as QFile gives it (a directory:
    /// QFile's own "file to open is a directory").
    QString reason;
    /// When what was opened is a FIFO, device or socket: "it is a FIFO", as
    /// oxErrKindOfSpecialFile() says it; null otherwise.
    QString refusal;
};

/// Opens path for reading into file when it is a regular file.
OxErrOpening oxErrOpenRegularFile(QFile& file, const QString& path);

#endif // OXERR_REGULARFILE_H
