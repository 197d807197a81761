#ifndef OXERR_TOOL_CATALOGUESET_H
#define OXERR_TOOL_CATALOGUESET_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace OxErrTool {

class Console;

/// Where something is defined: a file, and the line in it where that is a
/// header (0 where no line is known).
struct SourceLocation
{
    QString file;
    int line = 0;
};

/// One file of a catalogue set that gives a module.
struct ModuleSource
{
    /// The header or compiled catalogue, as found below the directory given.
    QString file;
    /// The header the module comes from: the header's base name, or the one
    /// a compiled catalogue records.
    QString header;
    /// Line of the module code marker (headers only).
    int moduleCodeLine = 0;
    /// Symbol to the line of its (last) define (headers only).
    QHash<QString, int> defineLines;

    SourceLocation moduleLocation() const { return {file, moduleCodeLine}; }
    SourceLocation symbolLocation(const QString& symbol) const
    {
        return {file, defineLines.value(symbol)};
    }
};

/// Fills in the lines of the module code marker and of the defines of the
/// header source.file, so that messages about it can name the line.
void findHeaderLines(ModuleSource& source);

/// A module of a catalogue set: every file that gives its module code, the
/// one the database reads first, and that file's record.
struct SetModule
{
    OxErrModule record;
    QList<ModuleSource> sources;
};

/// What the database answers about one code.
struct DatabaseAnswer
{
    QString symbol;
    QString text;
    /// The entry came from the global sub-module, not from the code's own.
    bool fromGlobalSubModule = false;

    bool isKnown() const { return !symbol.isNull() || !text.isNull(); }
    /// Answered by an entry of the code's own sub-module.
    bool isOwn() const { return isKnown() && !fromGlobalSubModule; }
};

/// One side of a comparison: the catalogues of a directory of compiled files
/// (*.err), of a directory of headers (*.h), or of an installation root that
/// holds the locations "base" and "appl" as subdirectories (the layout that
/// lookup and list read in their working directory).
class CatalogueSet
{
public:
    CatalogueSet();
    ~CatalogueSet();
    CatalogueSet(const CatalogueSet&) = delete;
    CatalogueSet& operator=(const CatalogueSet&) = delete;

    /// Reads every catalogue below path. False after reporting, in the
    /// compiler form, what could not be read (a file that does not read, a
    /// header with errors, a path that is no such directory).
    bool read(const QString& path, Console& console);

    /// Module code (as recorded) to module.
    const QMap<quint32, SetModule>& modules() const { return m_modules; }

    /// What the error database answers for each code, with this set
    /// installed as its locations.
    QHash<quint32, DatabaseAnswer> answers(const QList<quint32>& codes) const;

private:
    bool readDirectory(const QString& directory, bool headers, Console& console);
    bool readCompiled(const QString& file, Console& console);
    bool readHeader(const QString& file, Console& console);
    void add(const OxErrModule& module, const ModuleSource& source);

    QMap<quint32, SetModule> m_modules;
    /// The locations "base" and "appl" the database is given.
    QString m_base;
    QString m_appl;
    /// Headers are compiled here, and an unused location points here.
    std::unique_ptr<QTemporaryDir> m_scratch;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_CATALOGUESET_H
