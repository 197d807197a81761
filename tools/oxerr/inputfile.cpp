#include "inputfile.h"

#include "utility/oxerrregularfile.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QFileInfo>

#include <cstdio>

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
QString reasonOf(const QFile& file)
{
    QString reason = file.errorString();
    if (reason.size() > 1 && reason.at(1).isLower())
        reason[0] = reason.at(0).toLower();
    return reason;
}

} // namespace

InputFile::InputFile(const QString& argument)
    : m_argument(argument),
      m_displayName(argument == StandardInput ? QStringLiteral("<stdin>") : argument),
      m_parseName(argument == StandardInput ? QStringLiteral("stdin") : argument),
      m_regular(argument != StandardInput && QFileInfo(argument).isFile())
{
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
                            ? m_file.open(stdin, QIODevice::ReadOnly)
                            : (m_file.setFileName(m_argument), m_file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = reasonOf(m_file);
        return false;
    }
    QByteArray content;
    char chunk[65536];
    for (;;) {
        const qint64 got = m_file.read(chunk, sizeof chunk);
        if (got < 0) {
            error = reasonOf(m_file);
            return false;
        }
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
