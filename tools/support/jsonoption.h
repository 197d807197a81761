#ifndef OXERR_TOOL_JSONOPTION_H
#define OXERR_TOOL_JSONOPTION_H

#include <QtCore/QCommandLineOption>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

/// --json: the commands that show catalogues and answers write JSON instead
/// of the listing.
QCommandLineOption jsonOption();

/// Whether --json was given.
bool wantsJson(const QCommandLineParser& options);

} // namespace OxErrTool

#endif // OXERR_TOOL_JSONOPTION_H
