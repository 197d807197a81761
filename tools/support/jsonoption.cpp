/*
 * Defines the json switch and looks it up again under the same constant, so both sides agree on
 * its spelling.
 */
#include "jsonoption.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString JsonOption = QStringLiteral("json");

} // namespace

QCommandLineOption jsonOption()
{
    return QCommandLineOption(JsonOption, QStringLiteral("Write JSON instead of the listing."));
}

bool wantsJson(const QCommandLineParser& options)
{
    return options.isSet(JsonOption);
}

} // namespace OxErrTool
