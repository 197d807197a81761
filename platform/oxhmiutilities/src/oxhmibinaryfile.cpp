#include "oxhmibinaryfile.h"

#include <QtCore/QFile>

#include <cstring>

#ifndef Q_OS_WIN
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const char Magic[8] = {'O', 'X', 'H', 'M', 'I', 'B', 'I', 'N'};
// Identification texts are short version strings; anything longer is damage.
// A length beyond the end of the file is damage too, and is refused before
// anything is allocated for it.
const quint32 MaxIdentificationSize = 64 * 1024;

void setUpStream(QDataStream& stream, QIODevice* device)
{
    stream.setDevice(device);
    // A stream left in error by an earlier, failed open starts afresh.
    stream.resetStatus();
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setVersion(QDataStream::Qt_4_8);
}

// A regular file opened for reading. Its size is the one fstat() gave at the
// open, and it is known not to be sequential: QFile would ask the system
// again for each (a file-status look-up per size(), bytesAvailable() and the
// first position), three round trips per container read.
class OpenedRegularFile : public QFile
{
public:
    qint64 size() const override { return m_size; }
    bool isSequential() const override { return false; }

    qint64 m_size = 0;
};

// Opens path for reading without ever blocking: a FIFO (or a link to one),
// which would wait for a writer, and any other file that is not regular are
// not opened. Checked on the descriptor that is then read, so a file renamed
// in between cannot slip in.
bool openRegularFile(OpenedRegularFile& file, const QString& path)
{
#ifdef Q_OS_WIN
    // Windows keeps pipes and devices out of the directories a path names.
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.m_size = file.QFile::size();
    return true;
#else
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    // Of the status flags F_SETFL changes, the open set only O_NONBLOCK:
    // clearing them all needs no F_GETFL first.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(descriptor, F_SETFL, 0) != 0 ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    file.m_size = qint64(status.st_size);
    return true;
#endif
}

} // namespace

OxHmiBinaryFile::OxHmiBinaryFile(const QString& fileName, const char* identification)
    : m_fileName(fileName), m_identification(identification)
{
}

OxHmiBinaryFile::~OxHmiBinaryFile()
{
    m_stream.setDevice(nullptr);
}

void OxHmiBinaryFile::fileType(int type)
{
    m_fileType = type;
}
void OxHmiBinaryFile::majorVersion(int version)
{
    m_majorVersion = version;
}
void OxHmiBinaryFile::minorVersion(int version)
{
    m_minorVersion = version;
}
int OxHmiBinaryFile::fileType() const
{
    return m_fileType;
}
int OxHmiBinaryFile::majorVersion() const
{
    return m_majorVersion;
}
int OxHmiBinaryFile::minorVersion() const
{
    return m_minorVersion;
}
QByteArray OxHmiBinaryFile::identification() const
{
    return m_identification;
}
QDataStream& OxHmiBinaryFile::dataStream()
{
    return m_stream;
}
QString OxHmiBinaryFile::fileName() const
{
    return m_fileName;
}
bool OxHmiBinaryFile::closeSucceeded() const
{
    return m_closeSucceeded;
}

bool OxHmiBinaryFile::open(QIODevice::OpenMode mode)
{
    if (m_mode != QIODevice::NotOpen)
        return false;
    m_closeSucceeded = false;

    if (mode == QIODevice::WriteOnly) {
        // Written in place: the caller decides where (a file of its own that
        // it renames over the target when close() succeeded).
        auto file = std::make_unique<QFile>(m_fileName);
        if (!file->open(QIODevice::WriteOnly))
            return false;
        setUpStream(m_stream, file.get());
        m_stream.writeRawData(Magic, sizeof Magic);
        m_stream << qint32(m_fileType) << qint32(m_majorVersion) << qint32(m_minorVersion);
        const quint32 size = qMin<quint32>(m_identification.size(), MaxIdentificationSize);
        m_stream << size;
        m_stream.writeRawData(m_identification.constData(), int(size));
        m_device = std::move(file);
        m_mode = QIODevice::WriteOnly;
        return true;
    }

    if (mode != QIODevice::ReadOnly)
        return false;
    auto file = std::make_unique<OpenedRegularFile>();
    if (!openRegularFile(*file, m_fileName))
        return false;
    setUpStream(m_stream, file.get());
    char magic[sizeof Magic] = {};
    qint32 type = 0, major = 0, minor = 0;
    quint32 size = 0;
    const bool headerRead = m_stream.readRawData(magic, sizeof magic) == int(sizeof magic);
    m_stream >> type >> major >> minor >> size;
    if (!headerRead || std::memcmp(magic, Magic, sizeof Magic) != 0 ||
        m_stream.status() != QDataStream::Ok || size > MaxIdentificationSize ||
        qint64(size) > file->bytesAvailable()) {
        m_stream.setDevice(nullptr);
        return false;
    }
    QByteArray identification(int(size), Qt::Uninitialized);
    if (m_stream.readRawData(identification.data(), int(size)) != int(size)) {
        m_stream.setDevice(nullptr);
        return false;
    }
    m_fileType = type;
    m_majorVersion = major;
    m_minorVersion = minor;
    m_identification = identification;
    m_device = std::move(file);
    m_mode = QIODevice::ReadOnly;
    return true;
}

void OxHmiBinaryFile::close()
{
    if (m_mode == QIODevice::WriteOnly) {
        // Every buffered byte is flushed and checked, so a full disk or a
        // file-size limit is reported.
        m_device->flush();
        m_closeSucceeded =
            m_stream.status() == QDataStream::Ok && m_device->error() == QFileDevice::NoError;
        m_device->close();
        m_closeSucceeded = m_closeSucceeded && m_device->error() == QFileDevice::NoError;
    } else if (m_mode == QIODevice::ReadOnly) {
        m_device->close();
        m_closeSucceeded = true;
    }
    m_stream.setDevice(nullptr);
    m_device.reset();
    m_mode = QIODevice::NotOpen;
}
