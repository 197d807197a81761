#include "inputfile.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QFileInfo>

#include <cstdio>

namespace OxErrTool {
namespace {

const QString StandardInput = QStringLiteral("-");

// Far beyond any real header; a stream without end stops here instead of
// filling the memory.
constexpr qint64 MaxStreamedBytes = qint64(256) << 20;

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
        m_file.setFileName(m_argument);
        if (!m_file.open(QIODevice::ReadOnly)) {
            error = m_file.errorString();
            return false;
        }
        return true;
    }
    const bool opened = m_argument == StandardInput
                            ? m_file.open(stdin, QIODevice::ReadOnly)
                            : (m_file.setFileName(m_argument), m_file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = m_file.errorString();
        return false;
    }
    QByteArray content;
    char chunk[65536];
    for (;;) {
        const qint64 got = m_file.read(chunk, sizeof chunk);
        if (got < 0) {
            error = m_file.errorString();
            return false;
        }
        if (got == 0)
            break;
        if (content.size() + got > MaxStreamedBytes) {
            error = QStringLiteral("the input is larger than %1 MiB, far beyond any header; "
                                   "nothing of it is read")
                        .arg(MaxStreamedBytes >> 20);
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
