/*
 * Encodes and decodes a whole catalogue on a QDataStream. The module operators use the map
 * operators for sub-modules, whose records in turn use them for error entries. Nothing in the data
 * names a field, so each reader has to take the same order and integer widths as its writer.
 * Failures are reported only through the stream's status.
 */
#include "oxerrstream.h"

namespace {

// Going backwards matches insertMulti() in the reader, which puts a later duplicate first: A and B
// under one key are written B, A and come back as A, B.
template <typename T> void writeRecordMap(QDataStream& stream, const QMap<unsigned int, T>& map)
{
    stream << static_cast<quint32>(map.size());
    // Last to first: the keys appear in descending unsigned order.
    auto it = map.constEnd();
    while (it != map.constBegin()) {
        --it;
        stream << static_cast<quint32>(it.key()) << it.value();
    }
}

template <typename T> void readRecordMap(QDataStream& stream, QMap<unsigned int, T>& map)
{
    // An earlier error is set aside so that the checks below see only this map's own reading.
    const QDataStream::Status previous = stream.status();
    stream.resetStatus();
    map.clear();

    quint32 count = 0;
    stream >> count;
    // The count only bounds the loop; nothing is reserved from it, so a
    // damaged count costs no more than the data that actually follows.
    for (quint32 i = 0; i < count; ++i) {
        // Checked before each entry, so the one during which the stream fails is still inserted;
        // the clear after the loop removes it.
        if (stream.status() != QDataStream::Ok)
            break;
        quint32 key = 0;
        T value;
        stream >> key >> value;
        // A key read twice keeps both entries, the later one before.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        map.insertMulti(key, value);
        QT_WARNING_POP
    }
    // All or nothing: a count of 5 with data for only 3 entries leaves the map empty.
    if (stream.status() != QDataStream::Ok)
        map.clear();
    // setStatus() keeps an error raised while reading this map.
    if (previous != QDataStream::Ok)
        stream.setStatus(previous);
}

} // namespace

QDataStream& operator<<(QDataStream& stream, const OxErrSymbolText& entry)
{
    return stream << entry.symbol << entry.text << static_cast<qint32>(entry.code);
}

QDataStream& operator>>(QDataStream& stream, OxErrSymbolText& entry)
{
    // Read through a fixed 32-bit local, matching the cast in the writer whatever the type of the
    // member.
    qint32 code = 0;
    stream >> entry.symbol >> entry.text >> code;
    entry.code = code;
    return stream;
}

QDataStream& operator<<(QDataStream& stream, const OxErrSubModule& subModule)
{
    stream << subModule.name << subModule.symbol << static_cast<qint32>(subModule.code);
    return stream << subModule.errorCodes;
}

QDataStream& operator>>(QDataStream& stream, OxErrSubModule& subModule)
{
    qint32 code = 0;
    stream >> subModule.name >> subModule.symbol >> code;
    subModule.code = code;
    return stream >> subModule.errorCodes;
}

// The base name comes last, after the complete sub-module map, so it can only be read once every
// nested entry has been consumed.
QDataStream& operator<<(QDataStream& stream, const OxErrModule& module)
{
    stream << module.moduleName << static_cast<qint32>(module.moduleCode) << module.textContext
           << module.textFile << module.subModules;
    return stream << module.headerBaseName;
}

QDataStream& operator>>(QDataStream& stream, OxErrModule& module)
{
    qint32 code = 0;
    stream >> module.moduleName >> code;
    module.moduleCode = code;
    stream >> module.textContext >> module.textFile >> module.subModules;
    return stream >> module.headerBaseName;
}

QDataStream& operator<<(QDataStream& stream, const QMap<unsigned int, OxErrSymbolText>& map)
{
    writeRecordMap(stream, map);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, QMap<unsigned int, OxErrSymbolText>& map)
{
    readRecordMap(stream, map);
    return stream;
}

QDataStream& operator<<(QDataStream& stream, const QMap<unsigned int, OxErrSubModule>& map)
{
    writeRecordMap(stream, map);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, QMap<unsigned int, OxErrSubModule>& map)
{
    readRecordMap(stream, map);
    return stream;
}
