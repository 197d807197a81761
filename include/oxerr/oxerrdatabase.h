#ifndef OXERR_OXERRDATABASE_H
#define OXERR_OXERRDATABASE_H

#include <oxerr/oxerrglobal.h>
#include <oxerr/oxerrrecords.h>

#include <QtCore/QString>

class OxErrModuleCache;

/// Answers questions about error codes from the compiled catalogues installed
/// in the locations "base" and "appl".
///
/// A module's catalogue is read at the first question about it and kept; a
/// module that cannot be found or read answers nothing (a null string or an
/// empty map) and is sought again at the next question; so is a file beyond
/// the limits of docs/compiled-files.md. Nothing throws: memory that runs out
/// empties the cache and answers as for a module that cannot be read. Copies
/// share one cache; a database and its copies are used by one thread at a time.
class OXERR_EXPORT OxErrDataBase
{
public:
    OxErrDataBase();
    /// Refers to the same module cache as other.
    OxErrDataBase(const OxErrDataBase& other);
    /// From now on refers to other's module cache.
    OxErrDataBase& operator=(const OxErrDataBase& other);
    virtual ~OxErrDataBase();

    /// Name of the code's module.
    QString getModuleName(long code);
    /// Name of the code's sub-module (no fallback to the global sub-module).
    QString getSubModuleName(long code);
    /// Symbol of the code's sub-module.
    QString getSubModuleSymbol(long code);
    /// Text of the code's entry, else of the global sub-module's entry.
    QString getErrorText(long code);
    /// Symbol of the code's entry, else of the global sub-module's entry.
    QString getErrorSymbol(long code);

    /// Rereads every installed catalogue ("appl", then "base"; a later file
    /// of the same module wins) and answers module code to module name.
    OxErrMap queryErrorModules();
    /// Sub-module code to name, for every sub-module of the code's module.
    OxErrMap queryErrorSubModules(long code);
    /// Error code to text, for every entry of the code's sub-module.
    OxErrMap queryErrorTexts(long code);
    /// Error code to symbol, for every entry of the code's sub-module.
    OxErrMap queryErrorSymbols(long code);

private:
    OxErrModuleCache* moduleCache;
};

#endif // OXERR_OXERRDATABASE_H
