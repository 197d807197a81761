/*
 * Offers the options that choose the directories of two locations, checks them and passes them on
 * through environment variables. applyLocationOptions changes the environment of the whole
 * process, so whatever reads the variables must run after it; checkLocationOptions only looks at
 * the file system and changes nothing but problem.
 */
#include "locations.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace OxErrTool {
namespace {

const QString BaseOption = QStringLiteral("base");
const QString ApplOption = QStringLiteral("appl");

void overrideLocation(const QCommandLineParser& options, const QString& option,
                      const char* variable)
{
    // Repeated options become one list in the order given: a and b end up as a:b where the
    // separator is a colon. Without the option the variable is left as it is, not cleared.
    const QStringList directories = options.values(option);
    if (!directories.isEmpty())
        qputenv(variable, QFile::encodeName(directories.join(QDir::listSeparator())));
}

} // namespace

QList<CommandOption> locationOptions()
{
    // The variables hold lists of directories separated by the platform's
    // list separator: ':', on Windows ';' (its paths hold ':').
    const QString text = QStringLiteral("Search DIR for the location \"%1\" (repeatable; replaces "
                                        "%2, a list of directories separated by '%3').");
    return {
        CommandOption(QCommandLineOption(BaseOption,
                                         text.arg(BaseOption, QStringLiteral("OXHMI_LOCATION_BASE"),
                                                  QDir::listSeparator()),
                                         QStringLiteral("DIR")))
            .repeatable(),
        CommandOption(QCommandLineOption(ApplOption,
                                         text.arg(ApplOption, QStringLiteral("OXHMI_LOCATION_APPL"),
                                                  QDir::listSeparator()),
                                         QStringLiteral("DIR")))
            .repeatable()};
}

void applyLocationOptions(const QCommandLineParser& options)
{
    overrideLocation(options, BaseOption, "OXHMI_LOCATION_BASE");
    overrideLocation(options, ApplOption, "OXHMI_LOCATION_APPL");
}

bool checkLocationOptions(const QCommandLineParser& options, QString& problem)
{
    for (const QString& option : {BaseOption, ApplOption}) {
        // optionNames holds the options actually given. Asking for the values of an option the
        // command never defined would make Qt print a warning.
        if (!options.optionNames().contains(option))
            continue;
        for (const QString& directory : options.values(option)) {
            // isDir is false for a file and for a missing path alike, so exists then picks the
            // wording. The first bad directory ends the check.
            if (!QFileInfo(directory).isDir()) {
                problem = QStringLiteral("--%1 %2: %3")
                              .arg(option, directory,
                                   QFileInfo::exists(directory)
                                       ? QStringLiteral("is a file, not a directory")
                                       : QStringLiteral("no such directory"));
                return false;
            }
        }
    }
    return true;
}

} // namespace OxErrTool
