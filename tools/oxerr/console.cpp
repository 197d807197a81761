/*
 * Writes results to stdout and messages to stderr. Every message flushes stdout before it and
 * stderr after it, so both streams appear in order where they share a terminal.
 */
#include "console.h"

#include <cstdio>

namespace OxErrTool {

Console::Console() : m_out(stdout), m_err(stderr) {}

Console::~Console()
{
    m_out.flush();
    m_err.flush();
}

void Console::message(const QString& text)
{
    // Keep the two streams in the order in which things happened.
    m_out.flush();
    m_err << "oxerr: " << text << '\n';
    m_err.flush();
}

void Console::diagnostic(const QString& file, int line, const QString& severity,
                         const QString& text)
{
    m_out.flush();
    m_err << file;
    if (line > 0)
        m_err << ':' << line;
    m_err << ": " << severity << ": " << text << '\n';
    m_err.flush();
}

Status Console::usageError(const QString& command, const QString& problem)
{
    m_out.flush();
    if (command.isEmpty())
        m_err << "oxerr: " << problem << " (see 'oxerr --help')\n";
    else
        m_err << "oxerr " << command << ": " << problem << " (see 'oxerr help " << command
              << "')\n";
    m_err.flush();
    return UsageError;
}

} // namespace OxErrTool
