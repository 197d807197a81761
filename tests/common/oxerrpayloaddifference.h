#ifndef OXERR_TESTS_PAYLOADDIFFERENCE_H
#define OXERR_TESTS_PAYLOADDIFFERENCE_H

// The hand-written payload reader and the database's compact store against
// the stream operators, on one payload: the operators' decoding is the
// reference. Used by the differential test and by the fuzz targets.

#include "oxerrmoduledifference.h"

#include "compiled/oxerrcompiledlimits.h"
#include "compiled/oxerrpayloadreader.h"
#include "database/oxerrmodulestore.h"
#include "model/oxerrstream.h"

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>

namespace OxErrTest {

/// The stream operators' reading of payload, as the container sets up its
/// stream; ok tells whether the stream ended without an error.
inline OxErrModule streamDecoded(const QByteArray& payload, bool* ok)
{
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setVersion(QDataStream::Qt_4_8);
    OxErrModule module;
    stream >> module;
    *ok = stream.status() == QDataStream::Ok;
    return module;
}

/// Whether every string of the record is within the string limit, which a
/// reader of compiled catalogues enforces on top of the operators' decoding.
inline bool withinStringLimit(const OxErrModule& module)
{
    const auto fits = [](const QString& text) {
        return text.size() <= OxErrCompiledLimits::MaxStringLength;
    };
    bool within = fits(module.moduleName) && fits(module.textContext) && fits(module.textFile) &&
                  fits(module.headerBaseName);
    for (const OxErrSubModule& subModule : module.subModules) {
        within = within && fits(subModule.name) && fits(subModule.symbol);
        for (const OxErrSymbolText& entry : subModule.errorCodes)
            within = within && fits(entry.symbol) && fits(entry.text);
    }
    return within;
}

/// The store's content against the record: the sub-modules and each one's
/// entries in map order, every string with null and empty told apart.
inline QString storeDifference(const OxErrModule& expected, const OxErrModuleStore& store)
{
    QString difference = stringDifference(QStringLiteral("store moduleName"), expected.moduleName,
                                          store.moduleName());
    if (difference.isEmpty())
        difference = numberDifference(QStringLiteral("store moduleCode"),
                                      quint32(expected.moduleCode), store.recordedModuleCode());
    if (difference.isEmpty())
        difference =
            numberDifference(QStringLiteral("store subModules.size"), expected.subModules.size(),
                             qint64(store.subModules().size()));
    auto stored = store.subModules().cbegin();
    for (auto sub = expected.subModules.cbegin();
         difference.isEmpty() && sub != expected.subModules.cend(); ++sub, ++stored) {
        const QString at = QStringLiteral("store subModules[0x%1]").arg(sub.key(), 0, 16);
        difference = numberDifference(at + QStringLiteral(".key"), sub.key(), stored->key);
        if (difference.isEmpty())
            difference =
                numberDifference(at + QStringLiteral(".code"), quint32(sub->code), stored->code);
        if (difference.isEmpty())
            difference = stringDifference(at + QStringLiteral(".name"), sub->name,
                                          store.stringAt(stored->name));
        if (difference.isEmpty())
            difference = stringDifference(at + QStringLiteral(".symbol"), sub->symbol,
                                          store.stringAt(stored->symbol));
        if (difference.isEmpty())
            difference = numberDifference(at + QStringLiteral(".errorCodes.size"),
                                          sub->errorCodes.size(), stored->entryCount);
        const OxErrModuleStore::Entry* entry = store.entriesOf(*stored);
        for (auto it = sub->errorCodes.cbegin();
             difference.isEmpty() && it != sub->errorCodes.cend(); ++it, ++entry) {
            const QString where = at + QStringLiteral(".errorCodes[0x%1]").arg(it.key(), 0, 16);
            difference = numberDifference(where + QStringLiteral(".key"), it.key(), entry->key);
            if (difference.isEmpty())
                difference = numberDifference(where + QStringLiteral(".code"), quint32(it->code),
                                              entry->code);
            if (difference.isEmpty())
                difference = stringDifference(where + QStringLiteral(".symbol"), it->symbol,
                                              store.stringAt(entry->symbol));
            if (difference.isEmpty())
                difference = stringDifference(where + QStringLiteral(".text"), it->text,
                                              store.stringAt(entry->text));
        }
    }
    return difference;
}

/// The code index against the search of the sorted arrays, for the store
/// filed under its recorded module code: every code of that module that an
/// entry key of the store can make, in every filed sub-module and in one
/// that is not filed, and each key taken as a whole code.
inline QString indexDifference(OxErrModuleStore& store)
{
    const quint32 moduleCode = store.recordedModuleCode() & 0x7FF00000u;
    QList<quint32> subKeys{0x000FFC00u};
    QList<quint32> keys;
    for (const OxErrModuleStore::SubModule& subModule : store.subModules()) {
        subKeys.append(subModule.key & 0x000FFC00u);
        const OxErrModuleStore::Entry* entries = store.entriesOf(subModule);
        for (quint32 i = 0; i < subModule.entryCount; ++i)
            keys.append(entries[i].key);
    }
    QList<quint32> codes = keys;
    for (const quint32 subKey : qAsConst(subKeys)) {
        for (const quint32 key : qAsConst(keys))
            codes.append(moduleCode | subKey | (key & 0x800003FFu));
    }
    for (const quint32 code : qAsConst(codes)) {
        // A store answers only the codes of the module it is filed under.
        if ((code & 0x7FF00000u) != moduleCode)
            continue;
        const OxErrModuleStore::Found searched = store.searchEntry(code);
        const OxErrModuleStore::Found indexed = store.indexedEntry(code, moduleCode);
        if (searched.symbol != indexed.symbol || searched.text != indexed.text)
            return QStringLiteral("code 0x%1: the index answers (%2, %3), the search (%4, %5)")
                .arg(code, 8, 16, QLatin1Char('0'))
                .arg(indexed.symbol)
                .arg(indexed.text)
                .arg(searched.symbol)
                .arg(searched.text);
    }
    return {};
}

/// Empty when the reader and the store accept payload exactly when the
/// operators read it without an error and every string is within the string
/// limit, and then hold what the operators read, with a code index that
/// answers as the search does; else the first difference.
inline QString payloadReaderDifference(const QByteArray& payload)
{
    bool streamOk = false;
    const OxErrModule expected = streamDecoded(payload, &streamOk);
    streamOk = streamOk && withinStringLimit(expected);

    OxErrModule read;
    read.moduleName = QStringLiteral("untouched");
    const bool readerOk = oxErrReadModulePayload(payload, read);
    if (readerOk != streamOk)
        return QStringLiteral("reader %1 a payload the stream operators %2")
            .arg(QLatin1String(readerOk ? "accepts" : "refuses"),
                 QLatin1String(streamOk ? "read" : "refuse"));
    if (!readerOk && read.moduleName != QLatin1String("untouched"))
        return QStringLiteral("a refused payload changed the record");

    OxErrModuleStore store;
    const bool storeOk = store.load(payload);
    if (storeOk != streamOk)
        return QStringLiteral("store %1 a payload the stream operators %2")
            .arg(QLatin1String(storeOk ? "accepts" : "refuses"),
                 QLatin1String(streamOk ? "read" : "refuse"));
    if (!streamOk)
        return {};
    QString difference = moduleDifference(expected, read);
    if (!difference.isEmpty())
        return QStringLiteral("reader: ") + difference;
    difference = storeDifference(expected, store);
    return difference.isEmpty() ? indexDifference(store) : difference;
}

} // namespace OxErrTest

#endif // OXERR_TESTS_PAYLOADDIFFERENCE_H
