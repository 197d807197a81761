#include "oxerrcataloguefile.h"

#include "../compiled/oxerrcompiledformat.h"

#include <oxerr/oxerrversion.h>
#include <oxhmibinaryfile.h>
#include <oxhmifileaccessqt.h>

#include <QtCore/QFileInfo>

OxErrCatalogueFile::OxErrCatalogueFile(const QString& path)
    : m_file(std::make_unique<OxHmiBinaryFile>(path, oxVerGetVersion()))
{
}

OxErrCatalogueFile::~OxErrCatalogueFile() = default;

bool OxErrCatalogueFile::openForWriting()
{
    m_file->fileType(OxErrCompiledFormat::FileType);
    m_file->majorVersion(OxErrCompiledFormat::MajorVersion);
    m_file->minorVersion(OxErrCompiledFormat::MinorVersion);
    return m_file->open(QIODevice::WriteOnly);
}

bool OxErrCatalogueFile::openForReading()
{
    return m_file->open(QIODevice::ReadOnly);
}

int OxErrCatalogueFile::fileType() const
{
    return m_file->fileType();
}
int OxErrCatalogueFile::majorVersion() const
{
    return m_file->majorVersion();
}
int OxErrCatalogueFile::minorVersion() const
{
    return m_file->minorVersion();
}
QDataStream& OxErrCatalogueFile::dataStream()
{
    return m_file->dataStream();
}

bool OxErrCatalogueFile::close()
{
    m_file->close();
    return m_file->closeSucceeded();
}

QString OxErrCatalogueFile::fileName() const
{
    return QFileInfo(m_file->fileName()).fileName();
}

OxErrFileLocations::OxErrFileLocations() : m_access(std::make_unique<OxHmiFileAccessQt>()) {}

OxErrFileLocations::~OxErrFileLocations() = default;

long OxErrFileLocations::searchFile(const QString& name, const QString& location,
                                    QString& path) const
{
    return m_access->searchFile(name, location, path);
}

QStringList OxErrFileLocations::compiledFiles(const QString& location) const
{
    QStringList list;
    m_access->searchFileLocationsWithWildcards(QStringLiteral("*.err"), location, list);
    return list;
}
