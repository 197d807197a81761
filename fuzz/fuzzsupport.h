#ifndef OXERR_FUZZSUPPORT_H
#define OXERR_FUZZSUPPORT_H

// Shared pieces of the fuzz targets: a scratch directory that lives as long
// as the process, file writers, the exact encoding of a module for
// comparisons, the write-back checks, and a check that stops the run
// on a broken promise.

#include "compiled/oxerrcompiledformat.h"
#include "header/oxerrparseraccess.h"
#include "model/oxerrstream.h"
#include "oxerrpayloaddifference.h"
#include "oxerrtestcontainer.h"
#include "oxerrtestfiles.h"

#include <oxerr/oxerrheaderfileparser.h>
#include <oxerr/oxerrrecords.h>

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

/// Stops the run (a crash for the fuzzer, a failure for the replay test) when
/// the library breaks one of its promises.
#define OXERR_FUZZ_CHECK(condition)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace OxErrFuzz {

/// A directory for the target's files, removed when the process ends. It lies
/// in memory where the system offers a RAM file system: the targets write
/// several files per input, and the container's writer syncs each one.
inline const QTemporaryDir& scratch()
{
    static const QTemporaryDir directory(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                             ? QStringLiteral("/dev/shm/oxerr-fuzz-XXXXXX")
                                             : QDir::tempPath() +
                                                   QStringLiteral("/oxerr-fuzz-XXXXXX"));
    OXERR_FUZZ_CHECK(directory.isValid());
    return directory;
}

inline QString scratchPath(const QString& name)
{
    return scratch().filePath(name);
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

/// Replaces the file at path with exactly these bytes.
inline void writeFile(const QString& path, const QByteArray& content)
{
    OXERR_FUZZ_CHECK(OxErrTest::writeFile(path, content));
}

/// Writes a container of compiled catalogues (type, version 1.0) holding
/// payload as its data.
inline void writeContainer(const QString& path, const QByteArray& payload)
{
    OXERR_FUZZ_CHECK(OxErrTest::writeContainer(path, OxErrCompiledFormat::FileType,
                                               OxErrCompiledFormat::MajorVersion,
                                               OxErrCompiledFormat::MinorVersion, payload));
}

using OxErrTest::setUpPayloadStream;

/// The payload encoding of a record: equal bytes mean equal records, null and
/// empty strings and the order of entries under one key included.
template <typename Record> QByteArray encode(const Record& record)
{
    QByteArray result;
    QDataStream stream(&result, QIODevice::WriteOnly);
    setUpPayloadStream(stream);
    stream << record;
    OXERR_FUZZ_CHECK(stream.status() == QDataStream::Ok);
    return result;
}

/// Decodes a record from bytes; status tells how the stream ended.
template <typename Record>
Record decode(const QByteArray& data, QDataStream::Status* status = nullptr,
              qint64* consumed = nullptr)
{
    QBuffer buffer;
    buffer.setData(data);
    OXERR_FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    QDataStream stream(&buffer);
    setUpPayloadStream(stream);
    Record record;
    stream >> record;
    if (status)
        *status = stream.status();
    if (consumed)
        *consumed = buffer.pos();
    return record;
}

/// The hand-written payload reader and the database's compact store agree
/// with the stream operators on payload.
inline void checkPayloadReader(const QByteArray& payload)
{
    const QString difference = OxErrTest::payloadReaderDifference(payload);
    if (!difference.isEmpty())
        std::fprintf(stderr, "payload reader: %s\n", qPrintable(difference));
    OXERR_FUZZ_CHECK(difference.isEmpty());
}

/// A module that no decoding produces, to tell whether a refused read left
/// its target alone.
inline OxErrModule sentinelModule()
{
    OxErrModule module;
    module.moduleName = QStringLiteral("sentinel");
    module.moduleCode = 0x7FF00000;
    module.textContext = QStringLiteral("untouched");
    module.headerBaseName = QStringLiteral("sentinel_errors");
    OxErrSubModule subModule;
    subModule.code = 0x400;
    subModule.name = QStringLiteral("kept");
    module.subModules.insert(0x400, subModule);
    return module;
}

/// Writes the parser's catalogue to a compiled copy and checks that the copy
/// reads back to the same catalogue.
inline void checkCompiledCopy(OxErrHeaderFileParser& parser)
{
    const QString copy = scratchPath(QStringLiteral("copy.err"));
    QString message;
    OXERR_FUZZ_CHECK(parser.saveBinaryFile(copy, message));
    OxErrHeaderFileParser reader;
    OXERR_FUZZ_CHECK(reader.parseBinaryFile(copy, message));
    OXERR_FUZZ_CHECK(encode(OxErrParserAccess::module(reader)) ==
                     encode(OxErrParserAccess::module(parser)));
}

/// The module with every null string made empty: a header has one spelling
/// for both.
inline OxErrModule withNullsAsEmpty(OxErrModule module)
{
    const auto fill = [](QString& text) {
        if (text.isNull())
            text = QLatin1String("");
    };
    fill(module.moduleName);
    fill(module.textContext);
    fill(module.textFile);
    fill(module.headerBaseName);
    for (OxErrSubModule& subModule : module.subModules) {
        fill(subModule.name);
        fill(subModule.symbol);
        for (OxErrSymbolText& entry : subModule.errorCodes) {
            fill(entry.symbol);
            fill(entry.text);
        }
    }
    return module;
}

/// Writes the parser's catalogue as a header and, when that succeeds, parses
/// the header again, which must be recognised as an error header. Whether it
/// gives back the same catalogue depends on the catalogue (a decoded payload
/// may hold what no header can say), so the parsed copy is handed back for
/// the caller to compare. False when no header was written or it did not
/// parse.
inline bool parseHeaderCopy(OxErrHeaderFileParser& parser, OxErrModule* parsedCopy = nullptr)
{
    const QString header = scratchPath(QStringLiteral("copy_errors.h"));
    QString message;
    if (!parser.saveHeaderFile(header, message))
        return false;
    OxErrHeaderFileParser again;
    const bool parsed = again.parseHeaderFile(header, message);
    OXERR_FUZZ_CHECK(again.isErrorHeaderFile(header));
    if (parsedCopy)
        *parsedCopy = OxErrParserAccess::module(again);
    return parsed;
}

} // namespace OxErrFuzz

#endif // OXERR_FUZZSUPPORT_H
