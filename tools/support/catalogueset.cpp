/*
 * Reads a directory of catalogues as one set and lets the real database answer codes from it. read
 * chooses among headers, an installation with two locations and plain compiled files, and settles
 * in m_base and m_appl where the database will look. Headers are compiled into a scratch directory
 * for this, while compiled files stay in place. Each file that reads well goes through add, which
 * groups files by module code and keeps the record the database would use. answers then points the
 * environment at the two directories for the length of one call, so read has to succeed first.
 */
#include "catalogueset.h"

#include "answerorigin.h"
#include "console.h"
#include "headerdiagnosis.h"
#include "inputfile.h"

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrheaderformat.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrcodelayout.h"
#include "utility/oxerrregularfile.h"

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

namespace OxErrTool {
namespace {

const char BaseVariable[] = "OXHMI_LOCATION_BASE";
const char ApplVariable[] = "OXHMI_LOCATION_APPL";

// Points the locations "base" and "appl" at one set's directories while the
// database reads them, and gives the process its own settings back after.
class LocationScope
{
public:
    // The old values are saved in the initialisers, before the body overwrites them. Whether each
    // variable was set is kept apart from its value, so that one set to nothing is not confused
    // with one that was unset.
    LocationScope(const QString& base, const QString& appl)
        : m_base(qgetenv(BaseVariable)), m_appl(qgetenv(ApplVariable)),
          m_hadBase(qEnvironmentVariableIsSet(BaseVariable)),
          m_hadAppl(qEnvironmentVariableIsSet(ApplVariable))
    {
        qputenv(BaseVariable, QFile::encodeName(base));
        qputenv(ApplVariable, QFile::encodeName(appl));
    }
    ~LocationScope()
    {
        restore(BaseVariable, m_hadBase, m_base);
        restore(ApplVariable, m_hadAppl, m_appl);
    }
    // A copy would put the old values back when it ended, while the other scope was still in use.
    LocationScope(const LocationScope&) = delete;
    LocationScope& operator=(const LocationScope&) = delete;

private:
    static void restore(const char* variable, bool wasSet, const QByteArray& value)
    {
        if (wasSet)
            qputenv(variable, value);
        else
            qunsetenv(variable);
    }

    QByteArray m_base;
    QByteArray m_appl;
    bool m_hadBase;
    bool m_hadAppl;
};

// Matches the pattern with case, so "*.h" does not take A.H. A directory that does not exist gives
// an empty list, not an error.
QStringList filesOf(const QDir& directory, const QString& pattern)
{
    QStringList result;
    // Sorted by code unit, as the file-location search lists a location.
    for (const QString& name :
         directory.entryList({pattern}, QDir::Files | QDir::CaseSensitive, QDir::Name))
        result << directory.filePath(name);
    return result;
}

} // namespace

// The parser files the last of repeated values; so does this.
void findHeaderLines(ModuleSource& source)
{
    QFile file;
    // A file that cannot be opened leaves the source without lines, and nothing is reported.
    if (!oxErrOpenRegularFile(file, source.file).opened)
        return;
    QTextStream stream(&file);
    QString line;
    // Lines count from 1, and the continue for a marker line still advances the number.
    for (int number = 1; !stream.atEnd(); ++number) {
        OxErrHeaderFormat::readTrimmedLine(stream, line);
        if (line.startsWith(OxErrHeaderFormat::markerPrefix())) {
            if (OxErrHeaderFormat::markerKeyword(line) == OxErrHeaderFormat::moduleCodeKey())
                source.moduleCodeLine = number;
            continue;
        }
        const OxErrHeaderFormat::Define define = OxErrHeaderFormat::matchDefine(line);
        if (!define.symbol.isEmpty())
            source.defineLines.insert(define.symbol.toString(), number);
    }
}

CatalogueSet::CatalogueSet() = default;
CatalogueSet::~CatalogueSet() = default;

// Headers and compiled files directly in the directory are looked for first; the sub-directories
// base and appl count only when neither is there.
bool CatalogueSet::read(const QString& path, Console& console)
{
    const QFileInfo info(path);
    if (!info.isDir()) {
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("%1 (give a directory of compiled catalogues, of "
                                          "headers, or of an installation with 'base' and "
                                          "'appl')")
                               .arg(info.exists() ? QStringLiteral("is a file, not a directory")
                                                  : QStringLiteral("no such directory")));
        return false;
    }
    // The scratch directory is a member because answers reads from it after this call;
    // QTemporaryDir deletes it with the set.
    m_scratch.reset(new QTemporaryDir);
    if (!m_scratch->isValid()) {
        console.message(QStringLiteral("cannot create a temporary directory: %1")
                            .arg(m_scratch->errorString()));
        return false;
    }
    // A location that the set does not use points where nothing is.
    const QString nowhere = m_scratch->filePath(QStringLiteral("none"));
    const QDir directory(path);
    const bool hasCompiled = !filesOf(directory, OxErrCompiledFormat::fileWildcard()).isEmpty();
    const bool hasHeaders = !filesOf(directory, QStringLiteral("*.h")).isEmpty();
    if (hasCompiled && hasHeaders) {
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("holds both headers (*.h) and compiled catalogues "
                                          "(*.err); compare a directory of one kind"));
        return false;
    }
    if (hasHeaders) {
        // The database reads compiled files only from a location, so readHeader saves its results
        // here and the whole set stands as "base".
        m_base = m_scratch->filePath(QStringLiteral("compiled"));
        m_appl = nowhere;
        if (!QDir().mkpath(m_base)) {
            console.message(QStringLiteral("cannot create the directory '%1'").arg(m_base));
            return false;
        }
        return readDirectory(path, true, console);
    }
    // Compiled catalogues are read where they are: the database is given
    // the directory as a location, whose list separator it must not hold.
    if (path.contains(QDir::listSeparator())) {
        // On Unix the separator is ':', so /data/a:b would count as two directories. Sets of
        // headers have returned above, as their location is the scratch directory and not this
        // path.
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("a path with '%1' cannot stand for a location of the "
                                          "database; give a link to the directory instead")
                               .arg(QDir::listSeparator()));
        return false;
    }
    const QString base = directory.filePath(QStringLiteral("base"));
    const QString appl = directory.filePath(QStringLiteral("appl"));
    // One of the two is enough: the missing one lists no files and so reads without error.
    if (!hasCompiled && (QFileInfo(base).isDir() || QFileInfo(appl).isDir())) {
        m_base = base;
        m_appl = appl;
        // "base" goes first so that add meets its records before those of "appl"; "appl" is read
        // only if every file of "base" was.
        return readDirectory(base, false, console) && readDirectory(appl, false, console);
    }
    // A directory of compiled catalogues, perhaps empty (nothing released yet).
    m_base = path;
    m_appl = nowhere;
    return readDirectory(path, false, console);
}

bool CatalogueSet::readDirectory(const QString& directory, bool headers, Console& console)
{
    bool ok = true;
    const QStringList files = filesOf(
        QDir(directory), headers ? QStringLiteral("*.h") : OxErrCompiledFormat::fileWildcard());
    // The read stands left of && so that each file is tried and its errors told, even after one
    // has failed.
    for (const QString& file : files)
        ok = (headers ? readHeader(file, console) : readCompiled(file, console)) && ok;
    return ok;
}

bool CatalogueSet::readCompiled(const QString& file, Console& console)
{
    OxErrHeaderFileParser converter;
    QString message;
    if (!converter.parseBinaryFile(file, message)) {
        console.diagnostic(file, 0, QStringLiteral("error"), message);
        return false;
    }
    const OxErrModule& module = OxErrParserAccess::module(converter);
    ModuleSource source;
    source.file = file;
    source.header = module.headerBaseName;
    add(module, source);
    return true;
}

bool CatalogueSet::readHeader(const QString& file, Console& console)
{
    // One read: the catalogue compared is the one checked.
    InputFile input(file);
    OxErrHeaderFileParser converter;
    const HeaderDiagnosis diagnosis = diagnoseHeader(input, converter);
    // A report is made only when there are errors; a header with mere warnings joins the set
    // silently.
    if (diagnosis.hasErrors()) {
        diagnosis.report(console, file, false, false);
        return false;
    }
    const OxErrModule& module = OxErrParserAccess::module(converter);
    ModuleSource source;
    source.file = file;
    source.header = module.headerBaseName;
    findHeaderLines(source);
    // The database reads the first header of a module code; a later one
    // claims the code too but is not installed (compile refuses it).
    if (!m_modules.contains(OxErrCode::bits(module.moduleCode))) {
        QString message;
        const QString name = OxErrCompiledFormat::fileName(OxErrCode::bits(module.moduleCode));
        // Saved under the name made from the module code, whatever the header is called, as
        // look-ups go by that name. This comes before add, so a failed save leaves the module out
        // of the set.
        if (!converter.saveBinaryFile(QDir(m_base).filePath(name), message)) {
            console.diagnostic(file, 0, QStringLiteral("error"), message);
            return false;
        }
    }
    add(module, source);
    return true;
}

// Keeps one rule for callers: record always comes from sources.first(), and the further sources
// are other files that claim the same code.
void CatalogueSet::add(const OxErrModule& module, const ModuleSource& source)
{
    const quint32 code = OxErrCode::bits(module.moduleCode);
    auto it = m_modules.find(code);
    if (it == m_modules.end()) {
        m_modules.insert(code, SetModule{module, {source}});
        return;
    }
    // The database seeks a module's file by its name, location by location
    // ("base" is read first): a file of that name comes before the others
    // of its location, and its record is the one compared.
    const QString sought = OxErrCompiledFormat::fileName(OxErrCode::moduleCode(code));
    const auto isSought = [&sought](const ModuleSource& s) {
        return QFileInfo(s.file).fileName() == sought;
    };
    const ModuleSource& first = it->sources.first();
    // If a directory holds a copy under another name and then the sought file, the sought file
    // moves to the front. A file in "appl" does not pass one in "base", since their paths differ.
    if (isSought(source) && !isSought(first) &&
        QFileInfo(first.file).path() == QFileInfo(source.file).path()) {
        // The reference first points into this list and must not be used after the prepend. The
        // record is replaced along with the front source to keep the two matched.
        it->sources.prepend(source);
        it->record = module;
    } else {
        it->sources.append(source);
    }
}

QHash<quint32, DatabaseAnswer> CatalogueSet::answers(const QList<quint32>& codes) const
{
    // Declared before the database and the origin, so it is destroyed after them and the set's
    // locations hold for their whole life. The environment belongs to the process, so other code
    // that reads these variables meanwhile sees the set's directories.
    const LocationScope scope(m_base, m_appl);
    OxErrDataBase database;
    AnswerOrigin origin;
    QHash<quint32, DatabaseAnswer> result;
    for (const quint32 code : codes) {
        const long value = OxErrCode::toLong(code);
        DatabaseAnswer answer;
        answer.symbol = database.getErrorSymbol(value);
        answer.text = database.getErrorText(value);
        // Symbol and text are filled in first because isKnown judges the answer, and the origin is
        // asked only about codes the database answers, as it requires.
        answer.fromGlobalSubModule = answer.isKnown() && origin.fromGlobalSubModule(code);
        // A code listed twice is asked twice but has one answer in the result.
        result.insert(code, answer);
    }
    return result;
}

} // namespace OxErrTool
