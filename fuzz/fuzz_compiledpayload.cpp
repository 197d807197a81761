// Arbitrary bytes as the payload of a valid compiled catalogue container: the
// stream operators on the bare bytes (and the hand-written reader against
// them), then the converter's reading, naming and
// write-back of the same bytes stored in a file.

#include "fuzzsupport.h"
#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

using namespace OxErrFuzz;

namespace {

// The readers of the parts of a module, each on the bare bytes: none may
// read beyond the data, whatever its counts and lengths claim.
template <typename Record> void decodeAlone(const QByteArray& payload)
{
    qint64 consumed = 0;
    decode<Record>(payload, nullptr, &consumed);
    OXERR_FUZZ_CHECK(consumed <= payload.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray payload = bytes(data, size);

    QDataStream::Status status = QDataStream::Ok;
    qint64 consumed = 0;
    const OxErrModule direct = decode<OxErrModule>(payload, &status, &consumed);
    OXERR_FUZZ_CHECK(consumed <= payload.size());
    const bool complete = status == QDataStream::Ok;
    if (complete) {
        // A decoded module writes a canonical form that reads back to itself.
        const QByteArray canonical = encode(direct);
        QDataStream::Status again = QDataStream::Ok;
        qint64 reread = 0;
        const OxErrModule back = decode<OxErrModule>(canonical, &again, &reread);
        OXERR_FUZZ_CHECK(again == QDataStream::Ok);
        OXERR_FUZZ_CHECK(reread == canonical.size());
        OXERR_FUZZ_CHECK(encode(back) == canonical);
    }
    checkPayloadReader(payload);
    decodeAlone<OxErrSymbolText>(payload);
    decodeAlone<OxErrSubModule>(payload);
    decodeAlone<QMap<unsigned int, OxErrSymbolText>>(payload);
    decodeAlone<QMap<unsigned int, OxErrSubModule>>(payload);

    const QString path = scratchPath(QStringLiteral("payload.err"));
    writeContainer(path, payload);

    // A complete payload is read as decoded; any other is refused with its
    // message and leaves the catalogue as it was.
    OxErrHeaderFileParser parser;
    OxErrModule& module = OxErrParserAccess::module(parser);
    module = sentinelModule();
    QString message;
    const bool read = parser.parseBinaryFile(path, message);
    OXERR_FUZZ_CHECK(read == complete);
    if (read) {
        OXERR_FUZZ_CHECK(message.isNull());
        OXERR_FUZZ_CHECK(encode(module) == encode(direct));
    } else {
        OXERR_FUZZ_CHECK(message ==
                         QLatin1String("Failed to read file 'payload.err'!, damaged data"));
        OXERR_FUZZ_CHECK(encode(module) == encode(sentinelModule()));
    }
    OXERR_FUZZ_CHECK(parser.isErrorBinaryFile(path));

    OxErrHeaderFileParser named;
    const QString baseName = named.outputFileBaseName(path);
    OXERR_FUZZ_CHECK(baseName == (complete ? direct.headerBaseName : QString()));

    if (read) {
        // Write-back: the compiled copy reads to the same catalogue; the
        // regenerated header is written (its content is the header tests'
        // business) and parsed again.
        checkCompiledCopy(parser);
        parseHeaderCopy(parser);
    }
    return 0;
}
