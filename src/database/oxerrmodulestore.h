#ifndef OXERR_MODULESTORE_H
#define OXERR_MODULESTORE_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QByteArray>

#include <memory>
#include <utility>
#include <vector>

// One cached module in compact form, decoded from its payload: the
// sub-modules and the entries each in one array, in the order of the record
// maps (ascending unsigned key; equal keys in the order the stream operators
// file them), and every string in one buffer, each in the narrowest form
// that holds it. Hash tables over the entries answer the look-up of a code
// in one probe.
//
// Loading validates the whole payload (every count and string length, as the
// stream operators would read it) and decodes the module and its sub-modules;
// each sub-module's entries are decoded from the payload, which the store
// keeps until then, at their first use. A payload that would be refused is
// refused by the load, before anything of it is used.
class OxErrModuleStore
{
public:
    struct SubModule
    {
        quint32 key;
        quint32 code;
        quint32 name; // string references, see stringAt()
        quint32 symbol;
        quint32 firstEntry;
        quint32 entryCount;
        // Where the entries begin in the payload while they are not decoded;
        // Decoded once they are.
        quint32 payloadOffset;
    };

    struct Entry
    {
        quint32 key;
        quint32 code;
        quint32 symbol;
        quint32 text;
    };

    enum class Decoding
    {
        /// The entries of each sub-module at their first use.
        OnDemand,
        /// Everything in the same pass as the validation.
        Whole
    };

    /// Validates a payload and decodes its module and sub-modules, and their
    /// entries as asked. False when the stream operators would leave it in
    /// error; the store is then empty.
    bool load(const QByteArray& payload, Decoding decoding = Decoding::OnDemand);
    /// Decodes every sub-module's entries now and releases the payload.
    void decodeAll() const;

    /// The module code the payload records.
    quint32 recordedModuleCode() const { return m_recordedModuleCode; }

    QString moduleName() const { return stringAt(m_moduleName); }

    /// The first sub-module filed under key (the one a map search finds).
    const SubModule* findSubModule(quint32 key) const;

    /// What a code finds: the string references of its entry's symbol and
    /// text, both NullString when there is no entry.
    struct Found
    {
        quint32 symbol;
        quint32 text;
        // Each string's length field (see m_strings) when the code index
        // knows it: the answer is then allocated while its bytes are still
        // on their way from memory.
        quint16 symbolLength = UnknownLength;
        quint16 textLength = UnknownLength;
    };
    static constexpr quint16 UnknownLength = 0xFFFF;

    /// The code's entry in its own sub-module, else the global sub-module's
    /// under the masked error key, for the store filed under the code's
    /// module. The first question searches the sorted arrays; the second
    /// builds the code index, which answers every later one in one probe,
    /// so that a module asked once (or only listed by a rescan) never pays
    /// for an index.
    Found findEntry(quint32 code) { return findEntry(code, hashOf(code)); }
    /// The same, with the code's hashOf() already taken.
    Found findEntry(quint32 code, quint32 hash);

    /// The same answer from the sorted arrays, searched as the record maps
    /// are: the first of equal keys.
    Found searchEntry(quint32 code) const;
    /// The same answer from the code index, which is built first when
    /// needed. moduleCode is the module code the store is filed under.
    Found indexedEntry(quint32 code, quint32 moduleCode)
    {
        return indexedEntry(code, moduleCode, hashOf(code));
    }
    Found indexedEntry(quint32 code, quint32 moduleCode, quint32 hash);

    const std::vector<SubModule>& subModules() const { return m_subModules; }
    /// The sub-module's entries (entryCount of them), decoded first when
    /// they are not yet. subModule is one of subModules().
    const Entry* entriesOf(const SubModule& subModule) const
    {
        if (subModule.payloadOffset != Decoded)
            decode(std::size_t(&subModule - m_subModules.data()));
        return m_entries.data() + subModule.firstEntry;
    }

    /// Whether more than one entry question was asked of the store.
    bool askedAgain() const { return m_indexed || m_unindexed; }

    /// Records the module code the store is filed under in the cache: every
    /// entry question asks a code of that module.
    void fileUnder(quint32 moduleCode) { m_filedUnder = moduleCode; }

    /// The code index's hash of a code, seeded once per process.
    static quint32 hashOf(quint32 code);
    /// Slots of the code index visited so far, by building it and by
    /// answers: what a catalogue's choice of codes could make grow.
    quint64 probes() const { return m_probes; }
    /// Whether the code index was given up (its build went over its budget
    /// of probes) and the sorted arrays answer every question.
    bool indexGivenUp() const { return m_unindexed; }

    /// The string a reference names: the null string for NullString.
    QString stringAt(quint32 reference, quint16 lengthField = UnknownLength) const;

    static constexpr quint32 NullString = 0xFFFFFFFFu;

private:
    template <bool Eager> friend class OxErrStoreLoader;
    friend class OxErrStoreStrings;
    friend class OxErrStoreStringBuffers;
    friend class OxErrStoreEntries;

    static constexpr quint32 Decoded = 0xFFFFFFFFu;
    template <bool Eager> bool loadWith(const QByteArray& payload);
    /// Decodes the entries of the sub-module at index of m_subModules.
    void decode(std::size_t index) const;

    // A slot of the code index is empty when its symbol is EmptySlot, a
    // value no string reference takes.
    static constexpr quint32 EmptySlot = 0xFFFFFFFEu;
    struct Slot
    {
        quint32 code; // the code or masked error key it is filed under
        Found found;
    };
    static_assert(sizeof(Slot) == 16, "a slot within one cache line");
    using Slots = std::vector<Slot>;

    /// Builds the code index for the store filed under moduleCode: every
    /// code that finds an entry in its own sub-module, and the global
    /// sub-module's entries by masked error key.
    void index(quint32 moduleCode);
    const Slot* probe(const Slots& table, quint32 code, quint32 hash);
    /// Files the entry under code; returns the slots visited.
    quint64 fileSlot(Slots& table, quint32 code, const Entry& entry) const;
    /// The length field of the string a reference names, when it takes at
    /// most two bytes; else UnknownLength.
    quint16 lengthFieldOf(quint32 reference) const;
    static const Entry* firstWithKey(const Entry* first, const Entry* last, quint32 key);

    quint32 m_recordedModuleCode = 0;
    quint32 m_moduleName = NullString;
    // Decoding on demand fills these behind const accessors; a store is used
    // by one thread at a time.
    mutable std::vector<SubModule> m_subModules;
    // Sized at the load, filled per sub-module: an entry is written by its
    // sub-module's decoding before anything reads it, so sizing leaves it
    // uninitialised rather than zeroing every entry first.
    template <typename T> struct UninitialisedAllocator : std::allocator<T>
    {
        template <typename U> struct rebind
        {
            using other = UninitialisedAllocator<U>;
        };
        using std::allocator<T>::allocator;
        template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <typename U, typename... Args> void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    mutable std::vector<Entry, UninitialisedAllocator<Entry>> m_entries;
    // The code index, each table filled to two thirds at most: the codes
    // that find an entry in its own sub-module, and the global sub-module's
    // entries by masked error key. They hold the entries' string references
    // and length fields themselves, so that an answer costs one probe and the
    // string; 16 bytes a slot, so that none lies across two cache lines where
    // the heap aligns blocks to 16 bytes. Linear probing from a slot of the
    // seeded hash.
    Slots m_ownCodes;
    Slots m_globalKeys;
    quint32 m_filedUnder = 0;
    quint64 m_probes = 0;
    bool m_indexed = false;
    bool m_unindexed = false;
    bool m_askedBefore = false;
    // The payload, while a sub-module's entries are not decoded.
    mutable QByteArray m_payload;
    mutable std::size_t m_undecoded = 0;
    // Each string: its length times two plus one when its characters are
    // UTF-16 (native order) rather than Latin-1, as a base-128 number (low
    // seven bits first), then the characters. While sub-modules are still to
    // be decoded a buffer is larger than its used bytes.
    struct StringBuffer
    {
        QByteArray bytes;
        qint64 used = 0;
    };
    // The entries' texts apart from every other string: the texts a run of
    // getErrorText questions reads lie close together, in fewer cache lines
    // and pages than with the symbols between them. A text's reference has
    // TextReference set.
    static constexpr quint32 TextReference = 0x80000000u;
    mutable StringBuffer m_strings;
    mutable StringBuffer m_texts;
};

#endif // OXERR_MODULESTORE_H
