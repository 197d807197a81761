/*
 * Keeps the file given with --list, to which the path of each written file is added. The calls go
 * open(), add() for each file, then close(); without the option the file is never opened, and
 * add() and close() do nothing.
 */
#include "writtenlist.h"

#include "console.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString ListOption = QStringLiteral("list");

bool cannotWrite(const QFile& file, Console& console)
{
    console.message(QStringLiteral("cannot write the list of written files '%1': %2")
                        .arg(file.fileName(), file.errorString()));
    // Always false, so that callers can report and fail in one return statement.
    return false;
}

} // namespace

QCommandLineOption WrittenList::option()
{
    return QCommandLineOption(ListOption,
                              QStringLiteral("Write the path of every file written to FILE, one a "
                                             "line (FILE is replaced)."),
                              QStringLiteral("FILE"));
}

bool WrittenList::open(const QCommandLineParser& options, Console& console)
{
    if (!options.isSet(ListOption))
        return true;
    m_file.setFileName(options.value(ListOption));
    if (m_file.fileName().isEmpty() || !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return cannotWrite(m_file, console);
    return true;
}

void WrittenList::add(const QString& path)
{
    if (!m_file.isOpen())
        return;
    // The path is written in the encoding of file names, and flushed at once so that it is in the
    // list even if the run ends early.
    m_file.write(QFile::encodeName(path) + '\n');
    m_file.flush();
}

bool WrittenList::close(Console& console)
{
    if (!m_file.isOpen())
        return true;
    // The error state is read before closing, since QFile::close() can reset it. It is read again
    // afterwards because closing may itself fail.
    const bool complete = m_file.error() == QFileDevice::NoError && m_file.flush();
    m_file.close();
    if (!complete || m_file.error() != QFileDevice::NoError)
        return cannotWrite(m_file, console);
    return true;
}

} // namespace OxErrTool
