#ifndef OXERR_TOOL_FORMATOPTION_H
#define OXERR_TOOL_FORMATOPTION_H

#include <QtCore/QCommandLineOption>
#include <QtCore/QStringList>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

/// The names of the forms a command can write its data in.
namespace Format {
const QLatin1String Listing("listing");
const QLatin1String Text("text");
const QLatin1String Json("json");
const QLatin1String Sarif("sarif");
const QLatin1String Csv("csv");
const QLatin1String Spreadsheet("spreadsheet");
} // namespace Format

/// --format FORMAT: the form in which a command writes its data on standard
/// output. formats lists what the command writes, its default first.
QCommandLineOption formatOption(const QStringList& formats);

/// The form asked for with --format, or formats' first without the option.
/// A form outside formats gives a null string and says why in problem.
QString chosenFormat(const QCommandLineParser& options, const QStringList& formats,
                     QString& problem);

/// As chosenFormat, for a command that also takes --json (jsonOption): that
/// is --format json, and the two given with different forms are a problem.
QString chosenFormatOrJson(const QCommandLineParser& options, const QStringList& formats,
                           QString& problem);

} // namespace OxErrTool

#endif // OXERR_TOOL_FORMATOPTION_H
