#ifndef OXERR_TOOL_LOCATIONS_H
#define OXERR_TOOL_LOCATIONS_H

#include "command.h"

#include <QtCore/QList>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

/// --base DIR and --appl DIR, each repeatable.
QList<CommandOption> locationOptions();

/// Points the locations "base" and "appl" at the directories given on the
/// command line, for this process, before the database asks for them. A
/// location without an option keeps what the environment says.
void applyLocationOptions(const QCommandLineParser& options);

/// Whether every directory given with --base or --appl exists; else the
/// problem, for a usage error. Options the command lacks are not asked.
bool checkLocationOptions(const QCommandLineParser& options, QString& problem);

} // namespace OxErrTool

#endif // OXERR_TOOL_LOCATIONS_H
