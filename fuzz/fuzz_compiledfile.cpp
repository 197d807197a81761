// Arbitrary bytes as a whole compiled catalogue file, container header
// included. The outcome is predicted from the bytes (container header, then
// the payload's decoding) and compared with what the converter answers.

#include "fuzzsupport.h"
#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QtEndian>

using namespace OxErrFuzz;

namespace {

const char Magic[] = "OXHMIBIN";
const int MagicSize = 8;
// Eight magic bytes and four 32-bit fields make 24 bytes, the size of the smallest file that can
// open.
const int HeaderSize = MagicSize + 4 * 4;
// The container refuses identification texts longer than this.
const quint32 MaxIdentificationSize = 64 * 1024;

// The payload is set only when opens is true; the type and version may already be filled in when
// the identification length is refused.
struct Expectation
{
    bool opens = false;
    qint32 fileType = 0;
    qint32 majorVersion = 0;
    qint32 minorVersion = 0;
    QByteArray payload;
};

Expectation expect(const QByteArray& file)
{
    Expectation result;
    // The size test comes first because the four reads below reach up to byte 24.
    if (file.size() < HeaderSize || !file.startsWith(QByteArray::fromRawData(Magic, MagicSize)))
        return result;
    const auto* header = reinterpret_cast<const uchar*>(file.constData()) + MagicSize;
    result.fileType = qFromBigEndian<qint32>(header);
    result.majorVersion = qFromBigEndian<qint32>(header + 4);
    result.minorVersion = qFromBigEndian<qint32>(header + 8);
    const quint32 identification = qFromBigEndian<quint32>(header + 12);
    // The length is unsigned, so a huge claim can't pass as negative, and the limit keeps the
    // later cast to int in range. In a 30-byte file 6 bytes follow the header: a length of 6 opens
    // with an empty payload, 7 is refused.
    if (identification > MaxIdentificationSize ||
        qint64(identification) > qint64(file.size()) - HeaderSize)
        return result;
    result.opens = true;
    result.payload = file.mid(HeaderSize + int(identification));
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content = bytes(data, size);
    const QString path = scratchPath(QStringLiteral("0x00300000.err"));
    writeFile(path, content);
    const Expectation expected = expect(content);
    const bool typeMatches = expected.opens && expected.fileType == OxErrCompiledFormat::FileType;
    const bool versionMatches =
        typeMatches && expected.majorVersion == 1 && expected.minorVersion == 0;

    // Starts as a failure, so a file whose type or version doesn't match is never counted as
    // complete.
    QDataStream::Status status = QDataStream::ReadPastEnd;
    OxErrModule direct;
    if (versionMatches)
        direct = decode<OxErrModule>(expected.payload, &status);
    // Runs for foreign types and versions too, since it compares readers on bare bytes.
    if (expected.opens)
        checkPayloadReader(expected.payload);
    const bool complete = versionMatches && status == QDataStream::Ok;

    OxErrHeaderFileParser parser;
    OxErrModule& module = OxErrParserAccess::module(parser);
    // Fills the catalogue beforehand, so that a refused read which altered it shows up in the
    // encoding comparison below.
    module = sentinelModule();
    QString message;
    const bool read = parser.parseBinaryFile(path, message);
    OXERR_FUZZ_CHECK(read == complete);
    // Recognition depends on the type alone: a version 2.0 file is still recognised though parsing
    // refuses it.
    OXERR_FUZZ_CHECK(parser.isErrorBinaryFile(path) == typeMatches);

    QString expectedMessage;
    // The first failing stage decides the message; a complete read expects it to stay empty.
    if (!expected.opens) {
        expectedMessage = QStringLiteral("Failed to open file '0x00300000.err'!");
    } else if (!typeMatches) {
        expectedMessage = QStringLiteral("Failed to open file '0x00300000.err'!, unknown File "
                                         "Type %1")
                              .arg(expected.fileType);
    } else if (!versionMatches) {
        expectedMessage = QStringLiteral("Failed to open file '0x00300000.err'!, unknown Data "
                                         "version %1.%2")
                              .arg(expected.majorVersion)
                              .arg(expected.minorVersion);
    } else if (!complete) {
        expectedMessage = QStringLiteral("Failed to read file '0x00300000.err'!, damaged data");
    }
    OXERR_FUZZ_CHECK(message == expectedMessage);
    OXERR_FUZZ_CHECK(encode(module) == encode(read ? direct : sentinelModule()));

    if (read)
        checkCompiledCopy(parser);
    return 0;
}
