#ifndef OXERR_PAYLOADREADER_H
#define OXERR_PAYLOADREADER_H

#include "oxerrcompiledlimits.h"

#include <oxerr/oxerrrecords.h>

#include <QtCore/QByteArray>
#include <QtCore/QtEndian>

#include <type_traits>

// A decoder of a compiled catalogue's payload straight from its bytes: the
// big-endian encoding the stream operators write (model/oxerrstream.h), read
// field by field from memory with every length and count checked against
// the bytes that remain. A payload is accepted exactly when the stream
// operators would read it to the end of the module without an error and
// every string it holds is within the string limit of oxerrcompiledlimits.h
// (bytes after the module are ignored, as the operators ignore them).

/// One string of the payload, not copied: its UTF-16 code units as the file
/// holds them (big-endian), or the null string.
struct OxErrPayloadString
{
    const uchar* units = nullptr;
    quint32 length = 0; // code units
    bool isNull = true;
};

/// Reads integers and strings from a byte range, never beyond its end.
class OxErrPayloadCursor
{
public:
    OxErrPayloadCursor(const char* data, qsizetype size)
        : m_start(reinterpret_cast<const uchar*>(data)), m_position(m_start),
          m_end(m_position + size)
    {
    }

    qsizetype remaining() const { return m_end - m_position; }
    /// The bytes read so far.
    qsizetype consumed() const { return m_position - m_start; }

    bool readNumber(quint32& value)
    {
        if (remaining() < 4)
            return false;
        value = qFromBigEndian<quint32>(m_position);
        m_position += 4;
        return true;
    }

    /// A byte count of 0xFFFFFFFF is the null string; an odd count is damage,
    /// and so is a string beyond the string limit.
    bool readString(OxErrPayloadString& string)
    {
        quint32 bytes = 0;
        if (!readNumber(bytes))
            return false;
        string.units = m_position;
        if (bytes == 0xFFFFFFFFu) {
            string.isNull = true;
            string.length = 0;
            return true;
        }
        if (!isStringLength(bytes, remaining()))
            return false;
        string.isNull = false;
        string.length = bytes / 2;
        m_position += bytes;
        return true;
    }

    /// Reads past count entries (key, symbol, text, code), refusing them
    /// exactly when reading them field by field would: the same checks, with
    /// the bounds of fixed-size fields taken together.
    bool skipEntries(quint32 count)
    {
        const uchar* p = m_position;
        for (quint32 j = 0; j < count; ++j) {
            // The least an entry takes: key, two lengths, code.
            if (m_end - p < 16)
                return false;
            const quint32 symbolBytes = qFromBigEndian<quint32>(p + 4);
            p += 8;
            // A string's bytes, and then the text's length and the code.
            if (symbolBytes != 0xFFFFFFFFu) {
                if (!isStringLength(symbolBytes, (m_end - p) - 8))
                    return false;
                p += symbolBytes;
            }
            const quint32 textBytes = qFromBigEndian<quint32>(p);
            p += 4;
            if (textBytes != 0xFFFFFFFFu) {
                if (!isStringLength(textBytes, (m_end - p) - 4))
                    return false;
                p += textBytes;
            }
            p += 4;
        }
        m_position = p;
        return true;
    }

private:
    /// Whether a string's byte count (not the null string's) is one the
    /// stream operators read: even, within the string limit, and within room,
    /// the bytes that follow it.
    static bool isStringLength(quint32 bytes, qint64 room)
    {
        return (bytes & 1u) == 0 && qint64(bytes) <= room &&
               qint64(bytes) <= 2 * qint64(OxErrCompiledLimits::MaxStringLength);
    }

    const uchar* m_start;
    const uchar* m_position;
    const uchar* m_end;
};

namespace OxErrPayload {

// The fewest bytes a record can take: a sub-module is its key, two strings,
// its code and its entry count; an entry its key, two strings and its code.
// A count that claims more records than the remaining bytes can hold cannot
// be read to its end, so it is refused before anything is sized from it.
constexpr qsizetype MinSubModuleBytes = 5 * 4;
constexpr qsizetype MinEntryBytes = 4 * 4;

/// Whether a sink only has the entries validated (its entry() is not
/// called): a sink says so with a static constexpr bool OnlyValidatesEntries.
template <typename Sink, typename = void> struct OnlyValidatesEntries : std::false_type
{
};
template <typename Sink>
struct OnlyValidatesEntries<Sink, std::void_t<decltype(Sink::OnlyValidatesEntries)>>
    : std::integral_constant<bool, Sink::OnlyValidatesEntries>
{
};

/// Reads one entry (key, symbol, text, code) and hands it to sink.
template <typename Sink> inline bool readEntry(OxErrPayloadCursor& in, Sink& sink)
{
    quint32 key = 0, code = 0;
    OxErrPayloadString symbol, text;
    if (!in.readNumber(key) || !in.readString(symbol) || !in.readString(text) ||
        !in.readNumber(code))
        return false;
    return sink.entry(key, symbol, text, code);
}

} // namespace OxErrPayload

/// Decodes one module from data, handing every field to sink in the order of
/// the payload:
///   module(name, moduleCode, textContext, textFile, subModuleCount)
///   subModule(key, name, symbol, code, entryCount, entriesOffset), then
///   entry(key, symbol, text, code) for each of its entries (unless the sink
///   only validates them, see OnlyValidatesEntries), then endSubModule()
///   finish(headerBaseName), whose result is the decoder's.
/// Every count handed over has been checked against the remaining bytes. The
/// sink's callbacks are called only while the payload decodes; false means
/// the payload is refused (short, a string of odd byte length or beyond the
/// string limit, a count larger than what follows), and the sink's content is
/// then to be discarded. entriesOffset is where the sub-module's entries
/// begin in data, for oxErrDecodeEntries.
template <typename Sink> bool oxErrDecodePayload(const char* data, qsizetype size, Sink& sink)
{
    using namespace OxErrPayload;
    OxErrPayloadCursor in(data, size);
    OxErrPayloadString name, context, textFile;
    quint32 moduleCode = 0;
    quint32 subModuleCount = 0;
    if (!in.readString(name) || !in.readNumber(moduleCode) || !in.readString(context) ||
        !in.readString(textFile) || !in.readNumber(subModuleCount) ||
        subModuleCount > quint64(in.remaining() / MinSubModuleBytes))
        return false;
    if (!sink.module(name, moduleCode, context, textFile, subModuleCount))
        return false;
    for (quint32 i = 0; i < subModuleCount; ++i) {
        quint32 key = 0, code = 0, entryCount = 0;
        OxErrPayloadString subName, subSymbol;
        if (!in.readNumber(key) || !in.readString(subName) || !in.readString(subSymbol) ||
            !in.readNumber(code) || !in.readNumber(entryCount) ||
            entryCount > quint64(in.remaining() / MinEntryBytes))
            return false;
        if (!sink.subModule(key, subName, subSymbol, code, entryCount, in.consumed()))
            return false;
        if constexpr (OnlyValidatesEntries<Sink>::value) {
            if (!in.skipEntries(entryCount))
                return false;
        } else {
            for (quint32 j = 0; j < entryCount; ++j) {
                if (!readEntry(in, sink))
                    return false;
            }
        }
        sink.endSubModule();
    }
    OxErrPayloadString headerBaseName;
    if (!in.readString(headerBaseName))
        return false;
    return sink.finish(headerBaseName);
}

/// Hands the count entries that begin at offset of data to sink.entry() a
/// second time, for a payload that oxErrDecodePayload accepted and that
/// reported offset and count for one of its sub-modules. False when they do
/// not decode (they always do for such a payload) or the sink refuses one.
template <typename Sink>
bool oxErrDecodeEntries(const char* data, qsizetype size, qsizetype offset, quint32 count,
                        Sink& sink)
{
    if (offset < 0 || offset > size)
        return false;
    OxErrPayloadCursor in(data + offset, size - offset);
    for (quint32 j = 0; j < count; ++j) {
        if (!OxErrPayload::readEntry(in, sink))
            return false;
    }
    return true;
}

/// Decodes a payload into a record, with the maps filed as the stream
/// operators file them (equal keys included). False, with module untouched,
/// when the payload is refused.
bool oxErrReadModulePayload(const QByteArray& payload, OxErrModule& module);

#endif // OXERR_PAYLOADREADER_H
