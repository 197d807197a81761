#ifndef OXERR_ENCODEDSIZE_H
#define OXERR_ENCODEDSIZE_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QtGlobal>

QT_BEGIN_NAMESPACE
class QDataStream;
QT_END_NAMESPACE

/// Whether the payload encoding of module, in a stream set up as like is,
/// takes more than limit bytes. Nothing is stored: the bytes are counted
/// and dropped, and counting stops once the limit is passed, so a catalogue
/// that is too large is known before any of it reaches a file.
bool oxErrEncodingExceeds(const OxErrModule& module, const QDataStream& like, qint64 limit);

#endif // OXERR_ENCODEDSIZE_H
