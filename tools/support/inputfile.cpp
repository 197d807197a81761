#include "inputfile.h"

#include "utility/oxerrregularfile.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QFileInfo>

#include <cstdio>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <io.h>
#endif

namespace OxErrTool {
namespace {

const QString StandardInput = QStringLiteral("-");

// Far beyond any real header; a stream without end stops here instead of
// filling the memory.
constexpr qint64 MaxStreamedBytes = qint64(256) << 20;

QString tooLarge()
{
    return QStringLiteral("the input is larger than %1 MiB, far beyond any header; nothing of it "
                          "is read")
        .arg(MaxStreamedBytes >> 20);
}

// The system's "No such file or directory" in the tool's style.
QString inToolStyle(QString reason)
{
    if (reason.size() > 1 && reason.at(1).isLower())
        reason[0] = reason.at(0).toLower();
    return reason;
}

QString reasonOf(const QFile& file)
{
    return inToolStyle(file.errorString());
}

// Up to size bytes, 0 at the end of the input; -1 after writing the system's
// reason into error. On Windows a pipe whose writer has closed it fails with
// ERROR_BROKEN_PIPE, which QFile reports as an error: that is its end.
qint64 readChunk(QFile& file, char* data, qint64 size, QString& error)
{
#ifdef Q_OS_WIN
    DWORD got = 0;
    if (ReadFile(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())), data, DWORD(size), &got,
                 nullptr))
        return qint64(got);
    if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    error = inToolStyle(qt_error_string(-1));
    return -1;
#else
    const qint64 got = file.read(data, size);
    if (got < 0)
        error = reasonOf(file);
    return got;
#endif
}

} // namespace

InputFile::InputFile(const QString& argument)
    : m_argument(argument),
      m_displayName(argument == StandardInput ? QStringLiteral("<stdin>") : argument),
      m_parseName(argument == StandardInput ? QStringLiteral("stdin") : argument),
      m_regular(argument != StandardInput && QFileInfo(argument).isFile())
{
}

bool InputFile::isStandardInput() const
{
    return m_argument == StandardInput;
}

bool openStandardInput(QFile& file)
{
#ifdef Q_OS_WIN
    return file.open(_fileno(stdin), QIODevice::ReadOnly);
#else
    return file.open(fileno(stdin), QIODevice::ReadOnly);
#endif
}

bool InputFile::open(QString& error)
{
    if (m_regular) {
        // Opened without waiting: a FIFO renamed over the path since it was
        // found a regular file is refused, not read.
        const OxErrOpening opening = oxErrOpenRegularFile(m_file, m_argument);
        if (!opening.opened) {
            error = opening.reason;
            return false;
        }
        // The same bound as for a stream: a sparse file of some GiB would
        // otherwise be parsed in full.
        if (m_file.size() > MaxStreamedBytes) {
            error = tooLarge();
            m_file.close();
            return false;
        }
        return true;
    }
    const bool opened = m_argument == StandardInput
                            ? openStandardInput(m_file)
                            : (m_file.setFileName(m_argument), m_file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = reasonOf(m_file);
        return false;
    }
    QByteArray content;
    char chunk[65536];
    for (;;) {
        const qint64 got = readChunk(m_file, chunk, sizeof chunk, error);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (content.size() + got > MaxStreamedBytes) {
            error = tooLarge();
            return false;
        }
        content.append(chunk, int(got));
    }
    m_file.close();
    m_buffer.setData(content);
    m_buffer.open(QIODevice::ReadOnly);
    return true;
}

QIODevice& InputFile::device()
{
    return m_regular ? static_cast<QIODevice&>(m_file) : m_buffer;
}

bool InputFile::isCompiledContainer() const
{
    return m_regular && OxErrHeaderFileParser().isErrorBinaryFile(m_argument);
}

bool InputFile::holdsCompiledCatalogue() const
{
    if (!m_regular)
        return false;
    OxErrHeaderFileParser probe;
    return probe.isErrorBinaryFile(m_argument) || !probe.isErrorHeaderFile(m_argument);
}

} // namespace OxErrTool
