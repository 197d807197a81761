/*
 * Defines the -q/--quiet switch and its test; both names belong to one option, so asking for the
 * long one also finds -q.
 */
#include "quietoption.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString QuietOption = QStringLiteral("quiet");

} // namespace

QCommandLineOption quietOption()
{
    return QCommandLineOption({QStringLiteral("q"), QuietOption},
                              QStringLiteral("Print no summary or progress lines, only findings, "
                                             "errors and data."));
}

bool isQuiet(const QCommandLineParser& options)
{
    return options.isSet(QuietOption);
}

} // namespace OxErrTool
