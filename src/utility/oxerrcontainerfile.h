#ifndef OXERR_CATALOGUEFILE_H
#define OXERR_CATALOGUEFILE_H

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QDataStream;
QT_END_NAMESPACE

class OxHmiBinaryFile;
class OxHmiFileAccessQt;

// The seam to the maker's utility library: the only part of oxerr that
// includes its headers.

/// One compiled catalogue container, opened and closed within one operation.
class OxErrCatalogueFile
{
public:
    explicit OxErrCatalogueFile(const QString& path);
    ~OxErrCatalogueFile();

    /// Stamps the compiled-catalogue file type and version 1.0, then opens.
    bool openForWriting();
    bool openForReading();

    int fileType() const;
    int majorVersion() const;
    int minorVersion() const;
    QDataStream& dataStream();

    /// Completes the file; false when a write did not reach the disk.
    bool close();

    /// The file's name without directory, as messages name it.
    QString fileName() const;

private:
    std::unique_ptr<OxHmiBinaryFile> m_file;
};

/// The installation's file locations "base" and "appl".
class OxErrFileLocations
{
public:
    OxErrFileLocations();
    ~OxErrFileLocations();

    /// Below 0: not found; else path holds the file to open.
    long searchFile(const QString& name, const QString& location, QString& path) const;
    /// Every compiled catalogue ("*.err") of the location.
    QStringList compiledFiles(const QString& location) const;

private:
    std::unique_ptr<OxHmiFileAccessQt> m_access;
};

#endif // OXERR_CATALOGUEFILE_H
