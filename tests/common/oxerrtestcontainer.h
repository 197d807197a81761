#ifndef OXERR_TESTS_TESTCONTAINER_H
#define OXERR_TESTS_TESTCONTAINER_H

// Containers written directly with the utility library, with any values and
// payload bytes, for the tests and fuzz targets that feed the readers files
// the converter would never write.

#include <oxerr/oxerrversion.h>
#include <oxhmibinaryfile.h>

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QString>

namespace OxErrTest {

/// Writes a container with the given values and raw payload bytes; false
/// when that failed.
inline bool writeContainer(const QString& path, int fileType, int majorVersion, int minorVersion,
                           const QByteArray& payload)
{
    OxHmiBinaryFile file(path, oxVerGetVersion());
    file.fileType(fileType);
    file.majorVersion(majorVersion);
    file.minorVersion(minorVersion);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.dataStream().writeRawData(payload.constData(), payload.size());
    file.close();
    return file.closeSucceeded();
}

/// A stream over bytes set up as the container sets up its payload stream.
inline void setUpPayloadStream(QDataStream& stream)
{
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setVersion(QDataStream::Qt_4_8);
}

} // namespace OxErrTest

#endif // OXERR_TESTS_TESTCONTAINER_H
