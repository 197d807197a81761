/*
 * Builds the --format option and reads it back against a command's list of forms, where a null
 * string, with the reason in problem, tells the caller that the choice was refused.
 */
#include "formatoption.h"
#include "jsonoption.h"

#include <QtCore/QCommandLineParser>

namespace OxErrTool {
namespace {

const QString FormatOption = QStringLiteral("format");

} // namespace

QCommandLineOption formatOption(const QStringList& formats)
{
    return QCommandLineOption(FormatOption,
                              QStringLiteral("Write the data as %1 (default %2).")
                                  .arg(formats.join(QStringLiteral(", ")), formats.value(0)),
                              QStringLiteral("FORMAT"));
}

QString chosenFormat(const QCommandLineParser& options, const QStringList& formats,
                     QString& problem)
{
    if (!options.isSet(FormatOption))
        return formats.value(0);
    const QString format = options.value(FormatOption);
    if (formats.contains(format))
        return format;
    problem = QStringLiteral("unknown format '%1' (choose %2)")
                  .arg(format, formats.join(QStringLiteral(", ")));
    return QString();
}

QString chosenFormatOrJson(const QCommandLineParser& options, const QStringList& formats,
                           QString& problem)
{
    const QString format = chosenFormat(options, formats, problem);
    // A refused form has its problem set already, so it goes back as null before --json is looked
    // at.
    if (format.isNull() || !wantsJson(options))
        return format;
    // Only a form given in so many words can clash: a default of "listing" gives way to --json,
    // while --format csv beside it is refused.
    if (options.isSet(FormatOption) && format != Format::Json) {
        problem = QStringLiteral("--json and --format %1 ask for two forms; give one").arg(format);
        return QString();
    }
    return Format::Json;
}

} // namespace OxErrTool
