#ifndef OXERR_STREAM_H
#define OXERR_STREAM_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QDataStream>

// The payload encoding of compiled catalogues. Internal to the library: these
// operators are not exported.
//
// The map operators are written here rather than taken from Qt 5 so that the
// bytes (entries from the last to the first) and the reading rules (status
// reset and restore, entries filed as additional ones, no allocation from a
// count) stay exactly those of the format, whatever Qt version builds it.

QDataStream& operator<<(QDataStream& stream, const OxErrSymbolText& entry);
QDataStream& operator>>(QDataStream& stream, OxErrSymbolText& entry);

QDataStream& operator<<(QDataStream& stream, const OxErrSubModule& subModule);
QDataStream& operator>>(QDataStream& stream, OxErrSubModule& subModule);

QDataStream& operator<<(QDataStream& stream, const OxErrModule& module);
QDataStream& operator>>(QDataStream& stream, OxErrModule& module);

QDataStream& operator<<(QDataStream& stream, const QMap<unsigned int, OxErrSymbolText>& map);
QDataStream& operator>>(QDataStream& stream, QMap<unsigned int, OxErrSymbolText>& map);

QDataStream& operator<<(QDataStream& stream, const QMap<unsigned int, OxErrSubModule>& map);
QDataStream& operator>>(QDataStream& stream, QMap<unsigned int, OxErrSubModule>& map);

#endif // OXERR_STREAM_H
