#ifndef OXHMIBINARYFILE_H
#define OXHMIBINARYFILE_H

#include "oxhmiutilitiesglobal.h"

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtCore/QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QFileDevice;
QT_END_NAMESPACE

/// A typed binary file: a container header (magic, file type, major and minor
/// version, the writer's identification) followed by a QDataStream payload
/// (big-endian, QDataStream::Qt_4_8).
///
/// Use: construct; for writing set the three values; open(); on success
/// dataStream(), then close(). Writing creates or truncates the file at the
/// path and writes it in place; closeSucceeded() tells whether every byte
/// reached it. Reading opens only a regular file, and never waits on a FIFO.
class OXHMIUTILITIES_EXPORT OxHmiBinaryFile
{
public:
    /// Touches no file. identification is stored in written files.
    OxHmiBinaryFile(const QString& fileName, const char* identification);
    /// Closes a file opened for reading; discards a write that was not closed.
    virtual ~OxHmiBinaryFile();

    OxHmiBinaryFile(const OxHmiBinaryFile&) = delete;
    OxHmiBinaryFile& operator=(const OxHmiBinaryFile&) = delete;

    void fileType(int type);
    void majorVersion(int version);
    void minorVersion(int version);

    /// QIODevice::ReadOnly: reads and checks the container header; anything
    /// but a regular file (a FIFO, a device, a directory) is not opened.
    /// QIODevice::WriteOnly: starts a new file with the values set.
    /// Any other mode, a missing or damaged header, or an I/O error: false.
    virtual bool open(QIODevice::OpenMode mode);

    int fileType() const;
    int majorVersion() const;
    int minorVersion() const;
    /// The identification stored by the writer (after opening for reading).
    QByteArray identification() const;

    /// After a successful open: the payload stream.
    QDataStream& dataStream();

    /// The path passed to the constructor.
    QString fileName() const;

    /// Completes the file. For writing: flushes and closes it;
    /// closeSucceeded() tells whether every byte was written.
    virtual void close();

    /// Whether the last close() completed the file (for reading: always).
    bool closeSucceeded() const;

private:
    QString m_fileName;
    QByteArray m_identification;
    int m_fileType = 0;
    int m_majorVersion = 0;
    int m_minorVersion = 0;
    QIODevice::OpenMode m_mode = QIODevice::NotOpen;
    bool m_closeSucceeded = false;
    std::unique_ptr<QFileDevice> m_device;
    QDataStream m_stream;
};

#endif // OXHMIBINARYFILE_H
