// Arbitrary bytes as a compiled translation file (.qm). Whatever the check
// lets through, QTranslator answers from without a read outside the bytes
// (the sanitizers watch it). The look-ups are the contexts and sources that
// the file's own messages carry, so that they reach its records, and a few
// that it does not.

#include "oxerrqmcheck.h"

#include <QtCore/QTranslator>
#include <QtCore/QtEndian>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

struct Lookup
{
    QByteArray context;
    QByteArray source;
    QByteArray comment;
};

// The messages that the table of hashes leads to, read with checks of their
// own: the harness takes nothing on the check's word.
std::vector<Lookup> lookupsIn(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 size = quint32(bytes.size());
    QByteArray hashes;
    QByteArray messages;
    for (quint32 at = 16; size >= 5 && at <= size - 5;) {
        const uchar tag = data[at];
        const quint32 length = qFromBigEndian<quint32>(data + at + 1);
        at += 5;
        if (length > size - at)
            break;
        const QByteArray block = bytes.mid(int(at), int(length));
        if (tag == 0x42)
            hashes = block;
        else if (tag == 0x69)
            messages = block;
        at += length;
    }
    std::vector<Lookup> lookups;
    const auto* m = reinterpret_cast<const uchar*>(messages.constData());
    const quint32 end = quint32(messages.size());
    for (int entry = 0; entry + 8 <= hashes.size() && lookups.size() < 64; entry += 8) {
        quint32 at = qFromBigEndian<quint32>(hashes.constData() + entry + 4);
        Lookup lookup;
        while (at < end && m[at] != 1) {
            const uchar tag = m[at++];
            if (tag == 5) {
                at += 4;
                continue;
            }
            if (end - at < 4)
                break;
            const quint32 length = qFromBigEndian<quint32>(m + at);
            at += 4;
            if (length > end - at)
                break;
            const QByteArray text = messages.mid(int(at), int(length));
            if (tag == 6)
                lookup.source = text;
            else if (tag == 7)
                lookup.context = text;
            else if (tag == 8)
                lookup.comment = text;
            at += length;
        }
        lookups.push_back(lookup);
    }
    lookups.push_back({"axis", "Axis control", ""});
    lookups.push_back({"", "", ""});
    return lookups;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (!oxErrQmProblem(bytes).isNull())
        return 0;
    // Exactly the input's bytes: a read past them leaves the allocation.
    const std::vector<uchar> copy(bytes.begin(), bytes.end());
    QTranslator translator;
    if (!translator.load(copy.data(), int(copy.size())))
        return 0;
    for (const Lookup& lookup : lookupsIn(bytes)) {
        translator.translate(lookup.context.constData(), lookup.source.constData(),
                             lookup.comment.constData());
        translator.translate(lookup.context.constData(), lookup.source.constData());
    }
    return 0;
}
