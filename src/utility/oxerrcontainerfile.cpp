/*
 * Wraps one OxHmiBinaryFile and measures its payload. Each open method notes the device position
 * once the container is open, and payloadSize() counts from there, so an open must succeed before
 * the size means anything. The other calls pass straight to the wrapped file.
 */
#include "oxerrcontainerfile.h"

#include <oxerr/oxerrversion.h>
#include <oxhmibinaryfile.h>

#include <QtCore/QDataStream>
#include <QtCore/QFileInfo>

OxErrContainerFile::OxErrContainerFile(const QString& path)
    : m_file(std::make_unique<OxHmiBinaryFile>(path, oxVerGetVersion()))
{
}

// Defaulted here because unique_ptr needs the complete OxHmiBinaryFile to delete it, and the
// header only declares it.
OxErrContainerFile::~OxErrContainerFile() = default;

bool OxErrContainerFile::openForWriting(int fileType, int majorVersion, int minorVersion)
{
    m_file->fileType(fileType);
    m_file->majorVersion(majorVersion);
    m_file->minorVersion(minorVersion);
    if (!m_file->open(QIODevice::WriteOnly))
        return false;
    m_writing = true;
    m_payloadStart = m_file->dataStream().device()->pos();
    return true;
}

bool OxErrContainerFile::openForReading()
{
    if (!m_file->open(QIODevice::ReadOnly))
        return false;
    m_writing = false;
    m_payloadStart = m_file->dataStream().device()->pos();
    return true;
}

int OxErrContainerFile::fileType() const
{
    return m_file->fileType();
}
int OxErrContainerFile::majorVersion() const
{
    return m_file->majorVersion();
}
int OxErrContainerFile::minorVersion() const
{
    return m_file->minorVersion();
}
QDataStream& OxErrContainerFile::dataStream()
{
    return m_file->dataStream();
}

qint64 OxErrContainerFile::payloadSize() const
{
    const QIODevice* device = m_file->dataStream().device();
    if (!device)
        return 0;
    // With a payload starting at 20, a write position of 120 gives 100; a 500-byte file open for
    // reading gives 480 wherever the position stands.
    return (m_writing ? device->pos() : device->size()) - m_payloadStart;
}

bool OxErrContainerFile::close()
{
    m_file->close();
    return m_file->closeSucceeded();
}

QString OxErrContainerFile::fileName() const
{
    return QFileInfo(m_file->fileName()).fileName();
}
