/*
 * Explains why look-ups miss a compiled file, by reading the files of the two locations again. For
 * one module code it tries the expected file name, then the content of every compiled file, and at
 * last names the directories searched. The survey of all files instead reports each one that
 * cannot be read or whose name does not fit the module it holds. Both rely on readCatalogue for a
 * file's module code or the reason it was refused.
 */
#include "cataloguesearch.h"

#include "hexcode.h"

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrcodelayout.h"
#include "utility/oxerrfilelocations.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace OxErrTool {
namespace {

// whyModuleIsMissing takes these by index, the first location before the second.
const QStringList Locations{QStringLiteral("base"), QStringLiteral("appl")};

// A path below the current directory as the user would type it.
QString shown(const QString& path)
{
    // The slash keeps a sibling from matching: with /work/lib as the current directory,
    // /work/lib2/a.err stays whole.
    const QString here = QDir::currentPath() + QLatin1Char('/');
    return path.startsWith(here) ? path.mid(here.size()) : path;
}

QString searched()
{
    QStringList parts;
    for (const QString& location : Locations) {
        QStringList directories = OxErrFileLocations::directories(location);
        for (QString& directory : directories)
            directory = shown(directory);
        // Both texts go into one arg call, so a %2 within a directory's name is not taken for a
        // place marker.
        parts << QStringLiteral("\"%1\": %2")
                     .arg(location, directories.isEmpty() ? QStringLiteral("(none)")
                                                          : directories.join(QStringLiteral(", ")));
    }
    return QStringLiteral("searched ") + parts.join(QStringLiteral("; "));
}

// Reads a compiled file; false with the library's reason.
bool readCatalogue(const QString& path, quint32& moduleCode, QString& reason)
{
    OxErrHeaderFileParser converter;
    if (!converter.parseBinaryFile(path, reason))
        return false;
    moduleCode = OxErrCode::bits(OxErrParserAccess::module(converter).moduleCode);
    return true;
}

// A path found through both locations is kept once, at its first place, so that no file is
// reported twice.
QStringList allCompiledFiles()
{
    const OxErrFileLocations locations;
    QStringList files;
    for (const QString& location : Locations) {
        for (const QString& path : locations.files(OxErrCompiledFormat::fileWildcard(), location)) {
            if (!files.contains(path))
                files << path;
        }
    }
    return files;
}

} // namespace

QString whyModuleIsMissing(quint32 moduleCode)
{
    const QString name = OxErrCompiledFormat::fileName(moduleCode);
    const OxErrFileLocations locations;
    QString path;
    if (locations.searchFile(name, Locations.at(0), path) >= 0 ||
        locations.searchFile(name, Locations.at(1), path) >= 0) {
        quint32 held = 0;
        QString reason;
        if (!readCatalogue(path, held, reason))
            return QStringLiteral("%1 was refused: %2").arg(shown(path), reason);
        // The file of the expected name can be read, so there is nothing to explain and the caller
        // gets an empty string.
        return QString();
    }
    for (const QString& file : allCompiledFiles()) {
        quint32 held = 0;
        QString reason;
        // Files that cannot be read are passed over here, since their module is unknown;
        // overlookedFiles reports them.
        if (readCatalogue(file, held, reason) && held == moduleCode)
            return QStringLiteral("%1 holds module %2, but the database seeks it as %3 (rename "
                                  "the file)")
                .arg(shown(file), hexCode(moduleCode), name);
    }
    return QStringLiteral("no catalogue of module %1 found (%2)")
        .arg(hexCode(moduleCode), searched());
}

QStringList overlookedFiles()
{
    QStringList result;
    for (const QString& file : allCompiledFiles()) {
        quint32 held = 0;
        QString reason;
        // The refusal is tested first because held is set only by a successful read.
        if (!readCatalogue(file, held, reason))
            result << QStringLiteral("%1 was refused: %2").arg(shown(file), reason);
        else if (QFileInfo(file).fileName() != OxErrCompiledFormat::fileName(held))
            result << QStringLiteral("%1 holds module %2, but a look-up seeks it as %3 (rename "
                                     "the file)")
                          .arg(shown(file), hexCode(held), OxErrCompiledFormat::fileName(held));
    }
    return result;
}

} // namespace OxErrTool
