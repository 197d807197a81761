#ifndef OXERR_CONTAINERFILE_H
#define OXERR_CONTAINERFILE_H

#include <QtCore/QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QDataStream;
QT_END_NAMESPACE

class OxHmiBinaryFile;

// The seam to the maker's utility library, with oxerrfilelocations.h the only
// part of oxerr that includes its headers. It knows containers, not what
// they hold: the caller names the file type and version.

/// One container file, opened and closed within one operation.
class OxErrContainerFile
{
public:
    explicit OxErrContainerFile(const QString& path);
    ~OxErrContainerFile();

    /// Stamps the file type and version, then opens.
    bool openForWriting(int fileType, int majorVersion, int minorVersion);
    bool openForReading();

    int fileType() const;
    int majorVersion() const;
    int minorVersion() const;
    QDataStream& dataStream();
    /// The bytes after the container header: for reading the rest of the
    /// file, from its size (nothing is read for it); for writing those
    /// written so far.
    qint64 payloadSize() const;

    /// Completes the file; false when a write did not reach the disk.
    bool close();

    /// The file's name without directory, as messages name it.
    QString fileName() const;

private:
    std::unique_ptr<OxHmiBinaryFile> m_file;
    bool m_writing = false;
    qint64 m_payloadStart = 0;
};

#endif // OXERR_CONTAINERFILE_H
