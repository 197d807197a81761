/*
 * Defines the options --base and --appl and carries their values into the process environment,
 * where they replace the location variables. Commands add locationOptions() to their own options
 * and call applyLocationOptions() before they use a catalogue.
 */
#include "locations.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>

namespace OxErrTool {
namespace {

// The "doc" command asks for "base" and "appl" by literal name, so a change of these names has to
// be made there too.
const QString BaseOption = QStringLiteral("base");
const QString ApplOption = QStringLiteral("appl");

void overrideLocation(const QCommandLineParser& options, const QString& option,
                      const char* variable)
{
    // Holds the value of each repetition, in the order given: --base a --base b becomes "a:b" on
    // Unix and "a;b" on Windows. Without the option the list is empty and the variable keeps what
    // the environment gave it.
    const QStringList directories = options.values(option);
    if (!directories.isEmpty())
        qputenv(variable, QFile::encodeName(directories.join(QDir::listSeparator())));
}

} // namespace

QList<QCommandLineOption> locationOptions()
{
    return {QCommandLineOption(BaseOption,
                               QStringLiteral("Search DIR for the location \"base\" (repeatable; "
                                              "replaces OXHMI_LOCATION_BASE)."),
                               QStringLiteral("DIR")),
            QCommandLineOption(ApplOption,
                               QStringLiteral("Search DIR for the location \"appl\" (repeatable; "
                                              "replaces OXHMI_LOCATION_APPL)."),
                               QStringLiteral("DIR"))};
}

void applyLocationOptions(const QCommandLineParser& options)
{
    overrideLocation(options, BaseOption, "OXHMI_LOCATION_BASE");
    overrideLocation(options, ApplOption, "OXHMI_LOCATION_APPL");
}

} // namespace OxErrTool
