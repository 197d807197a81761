#ifndef OXERR_MODULECACHE_H
#define OXERR_MODULECACHE_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QAtomicInt>
#include <QtCore/QHash>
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

    /// Empties the cache and its indexes; allocates nothing.
    void clear();

    /// Databases that refer to this cache.
    QAtomicInt references{1};

private:
    /// Files the entries of the module cached under moduleCode in the two
    /// indexes below.
    void indexModule(quint32 moduleCode, const OxErrModule& module);

    QMap<unsigned int, OxErrModule> modules;
    // What findSymbolText finds, computed once per cached module, so that a
    // question costs one hash search instead of three tree searches: entries
    // answered from the code's own sub-module, by code; entries of the global
    // sub-module, by module code and masked error key (each key spread over
    // the buckets). The copies share their strings with the records in
    // modules and are emptied with them; findSymbolText hands out pointers to
    // them.
    QHash<quint32, OxErrSymbolText> ownEntries;
    QHash<quint32, OxErrSymbolText> globalEntries;
};

#endif // OXERR_MODULECACHE_H
