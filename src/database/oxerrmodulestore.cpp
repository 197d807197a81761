#include "oxerrmodulestore.h"

#include "../compiled/oxerrpayloadreader.h"
#include "../model/oxerrcodelayout.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The code index's hash: a multiplier and an addend drawn once per process
// and a mixing of the product (see hashOf), so that no file can choose codes
// that crowd into a few slots (with a fixed function a catalogue could make
// building the index quadratic).
struct HashSeed
{
    quint64 multiplier;
    quint64 addend;
};

const HashSeed& hashSeed()
{
    static const HashSeed seed = [] {
        QRandomGenerator* random = QRandomGenerator::system();
        return HashSeed{random->generate64() | 1u, random->generate64()};
    }();
    return seed;
}

// A slot of a table of the given size, from the hash's high bits.
inline quint32 slotOf(quint32 hash, quint32 size)
{
    return quint32((quint64(hash) * size) >> 32);
}

// Building the index gives up beyond this many slots visited per code filed
// (plus a few): filing n codes at a fill of two thirds visits about 2n slots
// on average. Beyond the budget the sorted arrays answer instead, at
// O(log n) a question.
constexpr quint64 ProbesPerCode = 8;
constexpr quint64 ProbeSlack = 64;

// Each string buffer stays addressable by 31-bit offsets (the top bit of a
// reference tells the text buffer), NullString and EmptySlot excluded, and
// within what a QByteArray holds.
constexpr qint64 MaxStringBytes = 0x7FFFF000;

// A sub-module's entries as the record maps file them: the stream's order
// reversed (a key read later is filed before an equal one), then stably
// sorted by key. A file written by the converter lists the keys from the
// largest down, so the reversal alone sorts it.
template <typename T> void intoMapOrder(T* first, T* last)
{
    std::reverse(first, last);
    const auto byKey = [](const T& a, const T& b) { return a.key < b.key; };
    if (!std::is_sorted(first, last, byKey))
        std::stable_sort(first, last, byKey);
}

// Copies big-endian UTF-16 as Latin-1 (each unit's low byte); false when a
// unit has a high byte, out then holds nothing of use.
inline bool narrowed(const uchar* units, quint32 length, uchar* out)
{
#ifdef __SSE2__
    // A unit in memory is (high, low), which a little-endian 16-bit lane
    // holds as low << 8 | high. Sixteen units at a time, then eight; the
    // last block may overlap the one before, which copies the same bytes
    // again.
    if (length >= 8) {
        const __m128i highBytes = _mm_set1_epi16(0x00FF);
        __m128i highSeen = _mm_setzero_si128();
        const auto load = [&](quint32 at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 2 * at));
            highSeen = _mm_or_si128(highSeen, _mm_and_si128(v, highBytes));
            return _mm_srli_epi16(v, 8);
        };
        const auto block8 = [&](quint32 at) {
            const __m128i low = _mm_packus_epi16(load(at), _mm_setzero_si128());
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), low);
        };
        quint32 i = 0;
        for (; i + 16 <= length; i += 16) {
            const __m128i first = load(i);
            const __m128i second = load(i + 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(first, second));
        }
        if (i + 8 <= length) {
            block8(i);
            i += 8;
        }
        if (i < length)
            block8(length - 8);
        return _mm_movemask_epi8(_mm_cmpeq_epi8(highSeen, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    uchar high = 0;
    for (quint32 i = 0; i < length; ++i) {
        high |= units[2 * i];
        out[i] = units[2 * i + 1];
    }
    return high == 0;
}

} // namespace

// Appends strings to one of a store's buffers.
class OxErrStoreStrings
{
public:
    using Buffer = OxErrModuleStore::StringBuffer;

    OxErrStoreStrings(Buffer& buffer, quint32 referenceBits)
        : m_store(buffer), m_buffer(reinterpret_cast<uchar*>(buffer.bytes.data())),
          m_capacity(buffer.bytes.size()), m_referenceBits(referenceBits)
    {
    }

    // Room for bytes more at the end of the buffer. It grows by half at least,
    // to exactly the size asked for (a QByteArray that grows by resize()
    // alone would round up to the next power of two).
    bool makeRoom(qint64 bytes)
    {
        const qint64 needed = m_store.used + bytes;
        if (needed <= m_capacity)
            return true;
        if (needed > MaxStringBytes)
            return false;
        grow(qMin(MaxStringBytes, qMax(needed, m_capacity + m_capacity / 2)));
        return true;
    }

    bool add(const OxErrPayloadString& string, quint32& reference)
    {
        if (string.isNull) {
            reference = OxErrModuleStore::NullString;
            return true;
        }
        const quint32 length = string.length;
        // At most five bytes of length, then one byte a character where all
        // fit Latin-1, else two: room is made for the first, then for the
        // second when the characters turn out not to fit.
        if (!makeRoom(5 + qint64(length)))
            return false;
        const qint64 used = m_store.used;
        uchar* out = m_buffer + used;
        quint32 prefix = length * 2;
        while (prefix >= 0x80) {
            *out++ = uchar(prefix | 0x80);
            prefix >>= 7;
        }
        *out++ = uchar(prefix);
        const qint64 prefixBytes = out - (m_buffer + used);

        // Latin-1 where every high byte is zero, else the UTF-16 itself, with
        // the lowest bit of the length's first byte set.
        reference = quint32(used) | m_referenceBits;
        if (narrowed(string.units, length, out)) {
            m_store.used = used + prefixBytes + length;
            return true;
        }
        return addWide(string, prefixBytes);
    }

    // Down to the bytes used, once no string is to follow.
    void squeeze()
    {
        m_store.bytes.resize(int(m_store.used));
        m_store.bytes.squeeze();
        m_buffer = nullptr;
        m_capacity = m_store.used;
    }

private:
    // Out of line, so that the Latin-1 path above stays small enough to be
    // inlined into the decoder.
    Q_NEVER_INLINE bool addWide(const OxErrPayloadString& string, qint64 prefixBytes)
    {
        if (!makeRoom(prefixBytes + 2 * qint64(string.length)))
            return false;
        const qint64 used = m_store.used;
        m_buffer[used] |= 1;
        qFromBigEndian<quint16>(string.units, string.length, m_buffer + used + prefixBytes);
        m_store.used = used + prefixBytes + 2 * qint64(string.length);
        return true;
    }

    Q_NEVER_INLINE void grow(qint64 capacity)
    {
        m_store.bytes.reserve(int(capacity));
        m_store.bytes.resize(int(capacity));
        m_buffer = reinterpret_cast<uchar*>(m_store.bytes.data());
        m_capacity = capacity;
    }

    Buffer& m_store;
    uchar* m_buffer;
    qint64 m_capacity;
    const quint32 m_referenceBits;
};

// The appenders of a store's two buffers.
class OxErrStoreStringBuffers
{
public:
    explicit OxErrStoreStringBuffers(const OxErrModuleStore& store)
        : others(store.m_strings, 0), texts(store.m_texts, OxErrModuleStore::TextReference)
    {
    }

    bool addEntry(const OxErrPayloadString& symbol, const OxErrPayloadString& text,
                  OxErrModuleStore::Entry& entry)
    {
        return others.add(symbol, entry.symbol) && texts.add(text, entry.text);
    }

    void squeeze()
    {
        others.squeeze();
        texts.squeeze();
    }

    // Room for bytes more in each buffer at once.
    bool makeRoom(qint64 bytes) { return others.makeRoom(bytes) && texts.makeRoom(bytes); }

    OxErrStoreStrings others;
    OxErrStoreStrings texts;
};

// The payload decoder's sink at the load: the whole payload is validated and
// the module and its sub-modules are stored. With Eager the entries are
// stored on the way too (one pass over the payload, as a rescan wants it);
// else only counted, to be decoded at their sub-module's first use.
template <bool Eager> class OxErrStoreLoader
{
public:
    static constexpr bool OnlyValidatesEntries = !Eager;

    OxErrStoreLoader(OxErrModuleStore& store, qsizetype payloadSize)
        : m_store(store), m_strings(store), m_payloadSize(payloadSize)
    {
    }

    bool module(const OxErrPayloadString& name, quint32 moduleCode, const OxErrPayloadString&,
                const OxErrPayloadString&, quint32 subModuleCount)
    {
        m_store.m_recordedModuleCode = moduleCode;
        m_store.m_subModules.reserve(subModuleCount);
        // Latin-1 halves the UTF-16 of the payload, and texts are about half
        // of it: room for that in each buffer is usually all the strings
        // need, made at once.
        if (Eager)
            m_store.m_entries.reserve(std::size_t(m_payloadSize / 128));
        return m_strings.makeRoom(m_payloadSize / 4 + 64) &&
               m_strings.others.add(name, m_store.m_moduleName);
    }

    bool subModule(quint32 key, const OxErrPayloadString& name, const OxErrPayloadString& symbol,
                   quint32 code, quint32 entryCount, qsizetype entriesOffset)
    {
        const bool later = !Eager && entryCount > 0;
        OxErrModuleStore::SubModule subModule{key,
                                              code,
                                              OxErrModuleStore::NullString,
                                              OxErrModuleStore::NullString,
                                              quint32(m_entries),
                                              entryCount,
                                              later ? quint32(entriesOffset)
                                                    : OxErrModuleStore::Decoded};
        if (!m_strings.others.add(name, subModule.name) ||
            !m_strings.others.add(symbol, subModule.symbol))
            return false;
        m_store.m_subModules.push_back(subModule);
        m_entries += entryCount;
        if (later)
            ++m_store.m_undecoded;
        return true;
    }

    bool entry(quint32 key, const OxErrPayloadString& symbol, const OxErrPayloadString& text,
               quint32 code)
    {
        OxErrModuleStore::Entry entry{key, code, OxErrModuleStore::NullString,
                                      OxErrModuleStore::NullString};
        if (!m_strings.addEntry(symbol, text, entry))
            return false;
        m_store.m_entries.push_back(entry);
        return true;
    }

    void endSubModule() {}

    bool finish(const OxErrPayloadString&)
    {
        // Only what the queries answer is kept: the text context, text file
        // and header base name are checked by the decoding and dropped.
        if (Eager) {
            m_store.m_entries.shrink_to_fit();
            for (OxErrModuleStore::SubModule& subModule : m_store.m_subModules) {
                OxErrModuleStore::Entry* first = m_store.m_entries.data() + subModule.firstEntry;
                intoMapOrder(first, first + subModule.entryCount);
            }
        } else {
            m_store.m_entries.resize(std::size_t(m_entries));
        }
        if (m_store.m_undecoded == 0)
            m_strings.squeeze();
        intoMapOrder(m_store.m_subModules.data(),
                     m_store.m_subModules.data() + m_store.m_subModules.size());
        return true;
    }

private:
    OxErrModuleStore& m_store;
    OxErrStoreStringBuffers m_strings;
    const qsizetype m_payloadSize;
    quint64 m_entries = 0;
};

// The sink of one sub-module's entries, decoded a second time from the
// validated payload into the entries array.
class OxErrStoreEntries
{
public:
    OxErrStoreEntries(const OxErrModuleStore& store, OxErrModuleStore::Entry* first)
        : m_strings(store), m_next(first)
    {
    }

    bool entry(quint32 key, const OxErrPayloadString& symbol, const OxErrPayloadString& text,
               quint32 code)
    {
        OxErrModuleStore::Entry& entry = *m_next++;
        entry = OxErrModuleStore::Entry{key, code, OxErrModuleStore::NullString,
                                        OxErrModuleStore::NullString};
        return m_strings.addEntry(symbol, text, entry);
    }

    OxErrStoreStringBuffers& strings() { return m_strings; }

private:
    OxErrStoreStringBuffers m_strings;
    OxErrModuleStore::Entry* m_next;
};

template <bool Eager> bool OxErrModuleStore::loadWith(const QByteArray& payload)
{
    OxErrStoreLoader<Eager> loader(*this, payload.size());
    if (oxErrDecodePayload(payload.constData(), payload.size(), loader)) {
        // Until the cache files it elsewhere, the store answers its own
        // module's codes.
        m_filedUnder = OxErrCode::moduleCode(m_recordedModuleCode);
        if (m_undecoded > 0)
            m_payload = payload;
        return true;
    }
    *this = OxErrModuleStore();
    return false;
}

bool OxErrModuleStore::load(const QByteArray& payload, Decoding decoding)
{
    return decoding == Decoding::Whole ? loadWith<true>(payload) : loadWith<false>(payload);
}

void OxErrModuleStore::decode(std::size_t index) const
{
    SubModule& subModule = m_subModules[index];
    Entry* first = m_entries.data() + subModule.firstEntry;
    OxErrStoreEntries sink(*this, first);
    // The payload was validated whole at the load; only strings beyond the
    // buffer's limit could fail here, which no payload within the payload
    // limit holds.
    if (!oxErrDecodeEntries(m_payload.constData(), m_payload.size(), subModule.payloadOffset,
                            subModule.entryCount, sink))
        throw std::bad_alloc();
    intoMapOrder(first, first + subModule.entryCount);
    subModule.payloadOffset = Decoded;
    if (--m_undecoded == 0) {
        m_payload = QByteArray();
        sink.strings().squeeze();
    }
}

void OxErrModuleStore::decodeAll() const
{
    for (std::size_t i = 0; m_undecoded > 0 && i < m_subModules.size(); ++i) {
        if (m_subModules[i].payloadOffset != Decoded)
            decode(i);
    }
}

QString OxErrModuleStore::stringAt(quint32 reference, quint16 lengthField) const
{
    if (reference == NullString)
        return QString();
    const StringBuffer& buffer = (reference & TextReference) ? m_texts : m_strings;
    const auto* p =
        reinterpret_cast<const uchar*>(buffer.bytes.constData()) + (reference & ~TextReference);
    quint32 prefix = 0;
    if (lengthField != UnknownLength) {
        prefix = lengthField;
        p += prefix < 0x80 ? 1 : 2;
    } else {
        for (int shift = 0;; shift += 7) {
            const uchar byte = *p++;
            prefix |= quint32(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
    }
    const int length = int(prefix >> 1);
    if ((prefix & 1) == 0)
        return QString::fromLatin1(reinterpret_cast<const char*>(p), length);
    QString result(length, Qt::Uninitialized);
    std::memcpy(result.data(), p, 2 * size_t(length));
    return result;
}

const OxErrModuleStore::SubModule* OxErrModuleStore::findSubModule(quint32 key) const
{
    const auto it = std::lower_bound(
        m_subModules.cbegin(), m_subModules.cend(), key,
        [](const SubModule& subModule, quint32 wanted) { return subModule.key < wanted; });
    return it != m_subModules.cend() && it->key == key ? &*it : nullptr;
}

quint32 OxErrModuleStore::hashOf(quint32 code)
{
    // Seeded multiply-add, then two xor-shift-multiply rounds: the rounds
    // break up the arithmetic structure that multiply-add alone keeps (a
    // catalogue of codes chosen to crowd a multiplicative hash still made
    // runs of slots long enough for linear probing under some seeds).
    const HashSeed& seed = hashSeed();
    quint64 x = quint64(code) * seed.multiplier + seed.addend;
    x ^= x >> 32;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 32;
    return quint32(x);
}

const OxErrModuleStore::Slot* OxErrModuleStore::probe(const Slots& table, quint32 code,
                                                      quint32 hash)
{
    if (table.empty())
        return nullptr;
    const quint32 size = quint32(table.size());
    quint32 at = slotOf(hash, size);
    for (;;) {
        ++m_probes;
        const Slot& slot = table[at];
        if (slot.found.symbol == EmptySlot)
            return nullptr;
        if (slot.code == code)
            return &slot;
        if (++at == size)
            at = 0;
    }
}

quint16 OxErrModuleStore::lengthFieldOf(quint32 reference) const
{
    if (reference == NullString)
        return UnknownLength;
    const StringBuffer& buffer = (reference & TextReference) ? m_texts : m_strings;
    const auto* p =
        reinterpret_cast<const uchar*>(buffer.bytes.constData()) + (reference & ~TextReference);
    if ((p[0] & 0x80) == 0)
        return p[0];
    if ((p[1] & 0x80) == 0)
        return quint16((p[0] & 0x7F) | (p[1] << 7));
    return UnknownLength;
}

quint64 OxErrModuleStore::fileSlot(Slots& table, quint32 code, const Entry& entry) const
{
    const quint32 size = quint32(table.size());
    quint32 at = slotOf(hashOf(code), size);
    for (quint64 visited = 1;; ++visited) {
        Slot& slot = table[at];
        if (slot.found.symbol == EmptySlot) {
            slot = Slot{code, Found{entry.symbol, entry.text, lengthFieldOf(entry.symbol),
                                    lengthFieldOf(entry.text)}};
            return visited;
        }
        if (slot.code == code)
            return visited; // the first filed is the one a search finds
        if (++at == size)
            at = 0;
    }
}

void OxErrModuleStore::index(quint32 moduleCode)
{
    // Every code filed below has this module field: a code of another
    // module would find nothing in tables built for this one.
    Q_ASSERT_X(moduleCode == m_filedUnder, "OxErrModuleStore::index",
               "the code asked belongs to another module than the store's");
    decodeAll();
    // Of equal keys (a compiled file may hold a key twice) a map search
    // finds the first; the later ones are never found and are not filed.
    quint64 own = 0;
    quint64 global = 0;
    for (std::size_t s = 0; s < m_subModules.size(); ++s) {
        if (s > 0 && m_subModules[s].key == m_subModules[s - 1].key)
            continue;
        own += m_subModules[s].entryCount;
        if (m_subModules[s].key == OxErrCode::GlobalSubModuleKey)
            global = m_subModules[s].entryCount;
    }
    // Built aside and kept only when complete. An allocation that fails
    // throws out of here with the store as it was (the database then empties
    // its cache); a build over its budget of probes leaves the store to
    // answer from the sorted arrays.
    const quint64 budget = ProbesPerCode * (own + global) + ProbeSlack;
    quint64 visited = 0;
    const Slot empty{0, Found{EmptySlot, EmptySlot}};
    Slots ownCodes(std::size_t(own + own / 2 + 1), empty);
    Slots globalKeys(std::size_t(global + global / 2 + 1), empty);
    for (std::size_t s = 0; s < m_subModules.size(); ++s) {
        const SubModule& subModule = m_subModules[s];
        if (s > 0 && subModule.key == m_subModules[s - 1].key)
            continue;
        const quint32 subKey = subModule.key;
        const Entry* entries = entriesOf(subModule);
        for (quint32 e = 0; e < subModule.entryCount; ++e) {
            const quint32 key = entries[e].key;
            if (e > 0 && key == entries[e - 1].key)
                continue;
            if (subKey == OxErrCode::GlobalSubModuleKey && OxErrCode::errorKey(key) == key)
                visited += fileSlot(globalKeys, key, entries[e]);
            // The only code that can find this entry in its own sub-module.
            const quint32 code = OxErrCode::isWholeCodeKey(key) ? key : (moduleCode | subKey | key);
            if (OxErrCode::moduleCode(code) == moduleCode &&
                OxErrCode::subModuleKey(code) == subKey && OxErrCode::lookupErrorKey(code) == key)
                visited += fileSlot(ownCodes, code, entries[e]);
            if (visited > budget) {
                m_probes += visited;
                m_unindexed = true;
                return;
            }
        }
    }
    m_probes += visited;
    m_ownCodes.swap(ownCodes);
    m_globalKeys.swap(globalKeys);
    m_indexed = true;
}

const OxErrModuleStore::Entry* OxErrModuleStore::firstWithKey(const Entry* first, const Entry* last,
                                                              quint32 key)
{
    const Entry* it = std::lower_bound(
        first, last, key, [](const Entry& entry, quint32 wanted) { return entry.key < wanted; });
    return it != last && it->key == key ? it : nullptr;
}

OxErrModuleStore::Found OxErrModuleStore::searchEntry(quint32 code) const
{
    if (const SubModule* own = findSubModule(OxErrCode::subModuleKey(code))) {
        const Entry* first = entriesOf(*own);
        if (const Entry* entry =
                firstWithKey(first, first + own->entryCount, OxErrCode::lookupErrorKey(code)))
            return Found{entry->symbol, entry->text};
    }
    if (const SubModule* global = findSubModule(OxErrCode::GlobalSubModuleKey)) {
        const Entry* first = entriesOf(*global);
        if (const Entry* entry =
                firstWithKey(first, first + global->entryCount, OxErrCode::errorKey(code)))
            return Found{entry->symbol, entry->text};
    }
    return Found{NullString, NullString};
}

OxErrModuleStore::Found OxErrModuleStore::indexedEntry(quint32 code, quint32 moduleCode,
                                                       quint32 hash)
{
    if (!m_indexed && !m_unindexed)
        index(moduleCode);
    if (m_unindexed)
        return searchEntry(code);
    const Slot* slot = probe(m_ownCodes, code, hash);
    if (!slot) {
        const quint32 key = OxErrCode::errorKey(code);
        slot = probe(m_globalKeys, key, hashOf(key));
    }
    return slot ? slot->found : Found{NullString, NullString};
}

OxErrModuleStore::Found OxErrModuleStore::findEntry(quint32 code, quint32 hash)
{
    if (m_indexed)
        return indexedEntry(code, m_filedUnder, hash);
    if (m_unindexed)
        return searchEntry(code);
    if (m_askedBefore)
        return indexedEntry(code, OxErrCode::moduleCode(code), hash);
    m_askedBefore = true;
    return searchEntry(code);
}
