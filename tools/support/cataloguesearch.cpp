/*
 * Explains why a module is not found, by listing and reading the installed compiled files again.
 * Questions about one module first try the file name under which it is sought, and only if that is
 * absent go through all the files for one that holds the module under another name. Readings, the
 * file list and finished answers are kept in the object, so files changed during its life are not
 * noticed.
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

// The order matters: whyModuleIsMissing takes "base" by index 0 and "appl" by index 1.
const QStringList Locations{QStringLiteral("base"), QStringLiteral("appl")};

// A path below the current directory as the user would type it.
QString shown(const QString& path)
{
    // The added slash keeps /home/user from matching /home/user2; /home/user/cat/a.err is shown as
    // cat/a.err.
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
        parts << QStringLiteral("\"%1\": %2")
                     .arg(location, directories.isEmpty() ? QStringLiteral("(none)")
                                                          : directories.join(QStringLiteral(", ")));
    }
    return QStringLiteral("searched ") + parts.join(QStringLiteral("; "));
}

} // namespace

// The reference points into m_readings, so use it before the next call, which may insert. A
// refusal is kept like a success, and the file is not tried again.
const CatalogueSearch::Reading& CatalogueSearch::readingOf(const QString& path)
{
    auto it = m_readings.find(path);
    if (it == m_readings.end()) {
        Reading reading;
        OxErrHeaderFileParser converter;
        reading.read = converter.parseBinaryFile(path, reading.reason);
        if (reading.read)
            reading.moduleCode = OxErrCode::bits(OxErrParserAccess::module(converter).moduleCode);
        it = m_readings.insert(path, reading);
    }
    return *it;
}

const QStringList& CatalogueSearch::allCompiledFiles()
{
    // A flag of its own, since an empty list may also be the finished result.
    if (!m_listed) {
        const OxErrFileLocations locations;
        for (const QString& location : Locations) {
            for (const QString& path :
                 locations.files(OxErrCompiledFormat::fileWildcard(), location)) {
                // A path reached through both locations is listed once, at its first place.
                if (!m_files.contains(path))
                    m_files << path;
            }
        }
        m_listed = true;
    }
    return m_files;
}

QString CatalogueSearch::whyModuleIsMissing(quint32 moduleCode)
{
    const auto known = m_whyMissing.constFind(moduleCode);
    if (known != m_whyMissing.constEnd())
        return *known;
    const QString name = OxErrCompiledFormat::fileName(moduleCode);
    const OxErrFileLocations locations;
    QString path;
    QString why;
    // "appl" is searched only when "base" has no file of that name, so a refused file in "base" is
    // the reason given even if "appl" holds another.
    if (locations.searchFile(name, Locations.at(0), path) >= 0 ||
        locations.searchFile(name, Locations.at(1), path) >= 0) {
        // If this file reads well, the answer stays a null string.
        const Reading& reading = readingOf(path);
        if (!reading.read)
            why = QStringLiteral("%1 was refused: %2").arg(shown(path), reading.reason);
    } else {
        for (const QString& file : allCompiledFiles()) {
            const Reading& reading = readingOf(file);
            if (reading.read && reading.moduleCode == moduleCode) {
                why = QStringLiteral("%1 holds module %2, but the database seeks it as %3 "
                                     "(rename the file)")
                          .arg(shown(file), hexCode(moduleCode), name);
                // The first match in listing order is named, with "base" before "appl".
                break;
            }
        }
        if (why.isNull())
            why = QStringLiteral("no catalogue of module %1 found (%2)")
                      .arg(hexCode(moduleCode), searched());
    }
    // A null answer is kept as well; the test above looks at the iterator, not at the string.
    m_whyMissing.insert(moduleCode, why);
    return why;
}

QStringList CatalogueSearch::overlookedFiles()
{
    QStringList result;
    for (const QString& file : allCompiledFiles()) {
        const Reading& reading = readingOf(file);
        if (!reading.read)
            result << QStringLiteral("%1 was refused: %2").arg(shown(file), reading.reason);
        else if (QFileInfo(file).fileName() != OxErrCompiledFormat::fileName(reading.moduleCode))
            result << QStringLiteral("%1 holds module %2, but a look-up seeks it as %3 (rename "
                                     "the file)")
                          .arg(shown(file), hexCode(reading.moduleCode),
                               OxErrCompiledFormat::fileName(reading.moduleCode));
    }
    return result;
}

} // namespace OxErrTool
