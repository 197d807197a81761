#ifndef OXERR_TOOL_COMMANDUSAGE_H
#define OXERR_TOOL_COMMANDUSAGE_H

#include "command.h"

#include <QtCore/QTextStream>

namespace OxErrTool {

// A command's usage line, help and parser options, all made from its option
// table (Command::options and Command::arguments), so that none of them can
// name an option the others lack.

/// What follows the command's name in its usage line, e.g.
/// "[-o DIR] [--json | --format FORMAT] HEADER...".
QString usageSyntax(const Command& command);

/// The options the parser takes for the command, in table order: the
/// table's, then -q where the table has none (every command takes it). -h
/// is not among them.
QList<QCommandLineOption> parserOptions(const Command& command);

/// -h, --help: the help of the tool, or of the command it follows.
QCommandLineOption helpOption();

/// "Options:" and one line per option, the descriptions in one column.
void writeOptionList(QTextStream& out, const QList<QCommandLineOption>& options);

/// "oxerr help COMMAND": the usage line, the summary and description, and
/// the options.
void writeCommandHelp(QTextStream& out, const Command& command);

} // namespace OxErrTool

#endif // OXERR_TOOL_COMMANDUSAGE_H
