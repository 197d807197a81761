#ifndef OXERR_MODULECACHE_H
#define OXERR_MODULECACHE_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QAtomicInt>
#include <QtCore/QMap>

// The modules a database (and its copies) has read, by module code. Pointers
// handed out stay valid until the cache is emptied by a rescan or released.
class OxErrModuleCache
{
public:
    /// The cached module of the code, read first when it is not cached; null
    /// when the module is not available.
    const OxErrModule* findModule(long code);
    /// The code's entry in its own sub-module, else in the global one.
    const OxErrSymbolText* findSymbolText(long code);
    /// The code's own sub-module.
    const OxErrSubModule* findSubModule(long code);

    /// Reads the catalogue of the code's module from "base", else "appl"
    /// ("appl" only when "base" has no file of that name). False, with module
    /// untouched, when no file is found, the container values are not those
    /// of a compiled catalogue or the payload does not decode completely.
    static bool loadModule(long code, OxErrModule& module);

    /// Empties the cache and refills it from every installed catalogue that
    /// loadModule would accept, each filed under the module code it records;
    /// answers those codes (sign-extended) with the module names.
    OxErrMap rescan();

    /// Databases that refer to this cache.
    QAtomicInt references{1};

private:
    QMap<unsigned int, OxErrModule> modules;
};

#endif // OXERR_MODULECACHE_H
