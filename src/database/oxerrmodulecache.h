#ifndef OXERR_MODULECACHE_H
#define OXERR_MODULECACHE_H

#include "oxerrfileidentity.h"
#include "oxerrmodulestore.h"

#include <oxerr/oxerrrecords.h>

#include <QtCore/QAtomicInt>
#include <QtCore/QHash>

#include <memory>

// The modules a database (and its copies) has read, by module code, each in
// its compact store. Pointers handed out stay valid until the cache is
// emptied by a rescan or released.
class OxErrModuleCache
{
public:
    /// The cached module of the code, read first when it is not cached; null
    /// when the module is not available.
    const OxErrModuleStore* findModule(long code);
    /// The code's entry in its own sub-module, else in the global one, with
    /// the module that holds it (null, with no entry, when the module is not
    /// available). hash is the code's OxErrModuleStore::hashOf().
    OxErrModuleStore::Found findSymbolText(long code, const OxErrModuleStore** module,
                                           quint32 hash);
    enum class EntryField
    {
        Symbol,
        Text
    };
    /// The symbol or text of the code's entry (findSymbolText), null when
    /// there is none. An answer asked for again is handed out as kept from
    /// its last asking, without building it again.
    QString entryString(long code, EntryField field);

    /// The code's own sub-module, with the module that holds it.
    const OxErrModuleStore::SubModule* findSubModule(long code, const OxErrModuleStore** module);

    /// Reads the catalogue of the code's module from "base", else "appl"
    /// ("appl" only when "base" has no file of that name). False, with store
    /// untouched, when no file is found, the container values are not those
    /// of a compiled catalogue or the payload does not decode completely
    /// within the limits of oxerrcompiledlimits.h. A damaged file (its payload
    /// refused) is remembered by its identity and refused again without
    /// being read while its identity stays the same. The identity is taken
    /// only when a refusal is remembered or a read refuses the file; in the
    /// latter case the file is read once more after it, and only a refusal
    /// by that read is remembered.
    bool loadModule(long code, OxErrModuleStore& store);

    /// Empties the cache and refills it from every installed catalogue that
    /// loadModule would accept, each filed under the module code it records;
    /// answers those codes (sign-extended) with the module names.
    OxErrMap rescan();

    /// Empties the cache, forgets the refused files and the kept answers;
    /// allocates nothing.
    void clear();

    /// Databases that refer to this cache.
    QAtomicInt references{1};

private:
    OxErrModuleStore* loaded(long code);

    // One slot per module code: the eleven bits of the module field. A
    // module whose recorded code has bits outside that field would be filed
    // under a key that no question asks for, so a rescan does not keep it.
    static constexpr int ModuleSlots = 0x800;
    std::unique_ptr<OxErrModuleStore> modules[ModuleSlots];
    // The identity of the damaged file last refused for a module slot.
    QHash<int, OxErrFileIdentity> m_refused;

    // Answers kept to be handed out again: a table per field, a slot by the
    // code's seeded hash. An answer is kept at its second asking in a row of
    // its slot, so that codes asked once do not push out codes asked again
    // and again (an alarm list's), and only up to a length, so that the
    // table's memory stays small whatever the catalogues hold.
    static constexpr int KeptSlotBits = 11;
    static constexpr int KeptSlots = 1 << KeptSlotBits;
    static constexpr int MaxKeptLength = 128;
    // The codes apart from the answers: a question that finds nothing kept
    // (most of them, when codes are spread evenly) reads one line of the
    // small array, not an answer's.
    struct KeptCode
    {
        quint32 code = 0; // whose answer is kept, when it is not null
        quint32 seen = 0; // last asked in this slot
    };
    struct KeptTable
    {
        KeptCode codes[KeptSlots];
        QString answers[KeptSlots];
    };
    // Made at the first answer kept: a database that answers each code
    // once never pays for it.
    std::unique_ptr<KeptTable[]> m_kept;
};

#endif // OXERR_MODULECACHE_H
