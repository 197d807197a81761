#ifndef OXERR_TOOL_QUIETOPTION_H
#define OXERR_TOOL_QUIETOPTION_H

#include <QtCore/QCommandLineOption>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

/// -q, --quiet: every command leaves out its summary and progress lines;
/// findings, errors and data are written all the same.
QCommandLineOption quietOption();
bool isQuiet(const QCommandLineParser& options);

} // namespace OxErrTool

#endif // OXERR_TOOL_QUIETOPTION_H
