/*
 * Keeps the list of written files in a replacement file and puts it in place of the target at the
 * end. open() sets m_replacement only if the option is given and the replacement could begin;
 * add() writes to it, and close() commits and drops it. While m_replacement is null, add() and
 * close() do nothing, so callers need not ask whether a list was wanted.
 */
#include "writtenlist.h"

#include "console.h"

#include <QtCore/QCommandLineParser>

#include <cerrno>

namespace OxErrTool {
namespace {

const QString ListOption = QStringLiteral("list");

bool cannotWrite(const QString& path, const QString& reason, Console& console)
{
    console.message(
        QStringLiteral("cannot write the list of written files '%1': %2").arg(path, reason));
    return false;
}

QString systemReason()
{
    return errno != 0 ? qt_error_string(errno) : QStringLiteral("it could not be written");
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
    m_path = options.value(ListOption);
    if (m_path.isEmpty())
        return cannotWrite(m_path, QStringLiteral("no file name given"), console);
    m_replacement.reset(new OxErrFileReplacement(m_path));
    const QString refusal = m_replacement->refusal();
    if (!refusal.isNull()) {
        m_replacement.reset();
        return cannotWrite(m_path, refusal, console);
    }
    // Cleared first, so that systemReason() cannot report an error left by an earlier call; if it
    // stays 0, the general wording is used.
    errno = 0;
    if (!m_replacement->begin()) {
        // Dropped, so that later calls of add() and close() do nothing.
        m_replacement.reset();
        return cannotWrite(m_path, systemReason(), console);
    }
    return true;
}

void WrittenList::add(const QString& path)
{
    if (!m_replacement)
        return;
#ifdef Q_OS_WIN
    // Windows names files in UTF-16, and build tools (CMake) read UTF-8; the
    // ANSI code page of QFile::encodeName() would lose or change the name.
    m_replacement->device().write(path.toUtf8() + '\n');
#else
    m_replacement->device().write(QFile::encodeName(path) + '\n');
#endif
}

bool WrittenList::close(Console& console)
{
    if (!m_replacement)
        return true;
    errno = 0;
    const bool written = m_replacement->commit();
    // Dropped whether or not the commit worked: a second close() then reports nothing and returns
    // true.
    m_replacement.reset();
    if (!written)
        return cannotWrite(m_path, systemReason(), console);
    return true;
}

} // namespace OxErrTool
