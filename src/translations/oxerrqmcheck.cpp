#include "oxerrqmcheck.h"

#include <QtCore/QtEndian>

#include <cstring>
#include <vector>

namespace {

// The signature that opens every .qm file.
constexpr int SignatureSize = 16;
const uchar Signature[SignatureSize] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                        0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

// A block's tag byte and 32-bit length.
constexpr quint32 BlockHeaderSize = 5;

// The length field of a null string.
constexpr quint32 NullLength = 0xffffffff;

enum BlockTag : uchar
{
    ContextsTag = 0x2f,
    HashesTag = 0x42,
    MessagesTag = 0x69,
    NumerusRulesTag = 0x88,
    DependenciesTag = 0x96,
    LanguageTag = 0xa7
};

// The fields of a message that a look-up reads.
enum FieldTag : uchar
{
    EndField = 1,
    TranslationField = 3,
    ObsoleteField = 5,
    SourceTextField = 6,
    ContextField = 7,
    CommentField = 8
};

struct Block
{
    const uchar* data = nullptr;
    quint32 size = 0;
    bool present = false;
};

struct Blocks
{
    Block contexts;
    Block hashes;
    Block messages;
    Block numerusRules;
    Block language;

    Block* byTag(uchar tag)
    {
        switch (tag) {
        case ContextsTag:
            return &contexts;
        case HashesTag:
            return &hashes;
        case MessagesTag:
            return &messages;
        case NumerusRulesTag:
            return &numerusRules;
        case LanguageTag:
            return &language;
        default:
            return nullptr;
        }
    }
};

QString blockName(uchar tag)
{
    switch (tag) {
    case ContextsTag:
        return QStringLiteral("block of contexts");
    case HashesTag:
        return QStringLiteral("table of hashes");
    case MessagesTag:
        return QStringLiteral("block of messages");
    case NumerusRulesTag:
        return QStringLiteral("block of plural rules");
    case LanguageTag:
        return QStringLiteral("block of its language");
    default:
        return QStringLiteral("block 0x%1").arg(tag, 2, 16, QLatin1Char('0'));
    }
}

quint16 read16(const uchar* at)
{
    return qFromBigEndian<quint16>(at);
}

quint32 read32(const uchar* at)
{
    return qFromBigEndian<quint32>(at);
}

QString splitIntoBlocks(const QByteArray& bytes, Blocks& blocks)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 size = quint32(bytes.size());
    if (size < quint32(SignatureSize) || std::memcmp(data, Signature, SignatureSize) != 0)
        return QStringLiteral("it has no .qm signature");
    for (quint32 at = SignatureSize; at < size;) {
        if (size - at < BlockHeaderSize)
            return QStringLiteral("it ends in %1 bytes that are no block").arg(size - at);
        const quint32 blockAt = at;
        const uchar tag = data[at];
        const quint32 length = read32(data + at + 1);
        at += BlockHeaderSize;
        // QTranslator stops at such a block and takes nothing after it.
        if (tag == 0 || length == 0)
            return QStringLiteral("its block at byte %1 is empty or has no tag").arg(blockAt);
        if (length > size - at)
            return QStringLiteral("its %1 at byte %2 claims %3 bytes where %4 are left")
                .arg(blockName(tag))
                .arg(blockAt)
                .arg(length)
                .arg(size - at);
        if (tag == DependenciesTag)
            return QStringLiteral("it names further translation files to load");
        if (Block* block = blocks.byTag(tag)) {
            if (block->present)
                return QStringLiteral("it has a second %1 at byte %2")
                    .arg(blockName(tag))
                    .arg(blockAt);
            *block = Block{data + at, length, true};
        }
        at += length;
    }
    return QString();
}

// Every slot that is in use starts a chain of names, each a length byte and
// that many bytes, which a look-up walks up to a length of 0.
QString checkContexts(const Block& contexts)
{
    if (contexts.size < 2)
        return QStringLiteral("its block of contexts has no room for its table");
    const quint32 slotCount = read16(contexts.data);
    if (slotCount == 0)
        return QStringLiteral("its table of contexts has no slots");
    const quint64 namesAt = 2 + 2 * quint64(slotCount);
    if (namesAt > contexts.size)
        return QStringLiteral("its table of contexts has %1 slots, more than its block holds")
            .arg(slotCount);
    // A name already walked ends its chain soundly: chains that meet cost
    // nothing more.
    std::vector<bool> walked(contexts.size);
    for (quint32 slot = 0; slot < slotCount; ++slot) {
        const quint16 offset = read16(contexts.data + 2 + 2 * slot);
        if (offset == 0)
            continue;
        for (quint64 at = namesAt + 2 * quint64(offset);;) {
            if (at >= contexts.size)
                return QStringLiteral("the chain of contexts of slot %1 runs past its block")
                    .arg(slot);
            if (walked[at])
                break;
            walked[at] = true;
            const quint32 length = contexts.data[at++];
            if (length == 0)
                break;
            if (length > contexts.size - at)
                return QStringLiteral("the chain of contexts of slot %1 runs past its block")
                    .arg(slot);
            at += length;
        }
    }
    return QString();
}

// One message, from its first field to its end field. walked marks the
// fields already found sound, by the messages checked before.
QString checkMessage(const Block& messages, quint32 start, std::vector<bool>& walked)
{
    const auto runsPast = [&] {
        return QStringLiteral("the message at byte %1 of its block of messages runs past the "
                              "block")
            .arg(start);
    };
    for (quint32 at = start;;) {
        if (at >= messages.size)
            return runsPast();
        if (walked[at])
            return QString();
        walked[at] = true;
        const uchar tag = messages.data[at++];
        switch (tag) {
        case EndField:
            return QString();
        case ObsoleteField:
            if (messages.size - at < 4)
                return runsPast();
            at += 4;
            break;
        case TranslationField:
        case SourceTextField:
        case ContextField:
        case CommentField: {
            if (messages.size - at < 4)
                return runsPast();
            const quint32 length = read32(messages.data + at);
            at += 4;
            // lrelease writes a message kept without translation with the
            // length of a null string. QTranslator reads it as -1, steps back
            // onto the length's last byte, 0xFF, reads that as a tag it does
            // not know and ends the message there: every read in bounds.
            if (tag == TranslationField && length == NullLength)
                return QString();
            if (length > messages.size - at)
                return runsPast();
            // UTF-16: an odd length splits a character.
            if (tag == TranslationField && length % 2 != 0)
                return QStringLiteral("the message at byte %1 of its block of messages has a "
                                      "translation of an odd length")
                    .arg(start);
            at += length;
            break;
        }
        default:
            return QStringLiteral("the message at byte %1 of its block of messages holds a field "
                                  "of unknown tag 0x%2")
                .arg(start)
                .arg(tag, 2, 16, QLatin1Char('0'));
        }
    }
}

// Each entry of the table, a hash and an offset, leads a look-up to a
// message.
QString checkMessages(const Block& hashes, const Block& messages)
{
    if (hashes.size % 8 != 0)
        return QStringLiteral("its table of hashes has %1 bytes, no whole number of entries")
            .arg(hashes.size);
    if (hashes.size == 0)
        return QString();
    if (!messages.present)
        return QStringLiteral("it has a table of hashes but no messages");
    std::vector<bool> walked(messages.size);
    for (quint32 at = 0; at < hashes.size; at += 8) {
        const quint32 offset = read32(hashes.data + at + 4);
        if (offset >= messages.size)
            return QStringLiteral("its table of hashes points to byte %1 of a block of messages "
                                  "of %2 bytes")
                .arg(offset)
                .arg(messages.size);
        const QString problem = checkMessage(messages, offset, walked);
        if (!problem.isNull())
            return problem;
    }
    return QString();
}

} // namespace

QString oxErrQmProblem(const QByteArray& bytes)
{
    Blocks blocks;
    QString problem = splitIntoBlocks(bytes, blocks);
    if (problem.isNull() && blocks.contexts.present)
        problem = checkContexts(blocks.contexts);
    if (problem.isNull())
        problem = checkMessages(blocks.hashes, blocks.messages);
    return problem;
}
