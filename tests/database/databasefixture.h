#ifndef OXERR_TESTS_DATABASEFIXTURE_H
#define OXERR_TESTS_DATABASEFIXTURE_H

// Fixtures of the database tests: compiled catalogues made through the
// converter's public operations, raw containers written with the utility
// library, the two location variables, and a watch that tells which files a
// database opened.

#include "oxerrtestcontainer.h"
#include "oxerrtestfiles.h"

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMetaType>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(OxErrMap)

namespace DatabaseFixture {

using OxErrTest::examplePath;
using OxErrTest::mapLines;
using OxErrTest::setUpPayloadStream;
using OxErrTest::writeContainer;

/// The container values of a compiled catalogue, stated as bytes on purpose:
/// these tests see the library as a caller does and pin the format.
constexpr int FileType = 0x00455353;
constexpr int MajorVersion = 1;
constexpr int MinorVersion = 0;

/// Compiles the header at headerPath into directory; the file is named as
/// the converter names it unless fileName is given. Returns the path written,
/// or an empty string when the converter failed.
inline QString compileHeader(const QString& headerPath, const QString& directory,
                             const QString& fileName = QString())
{
    OxErrHeaderFileParser parser;
    const QString baseName = parser.outputFileBaseName(headerPath);
    const QString path = directory + QLatin1Char('/') +
                         (fileName.isEmpty() ? baseName + QStringLiteral(".err") : fileName);
    QString message;
    return parser.saveBinaryFile(path, message) ? path : QString();
}

/// Writes the header text to a scratch file and compiles it into directory.
inline QString compileText(const QString& headerText, const QString& directory,
                           const QString& fileName = QString())
{
    QTemporaryDir scratch;
    const QString headerPath = scratch.filePath(QStringLiteral("catalogue_errors.h"));
    QFile header(headerPath);
    if (!header.open(QIODevice::WriteOnly))
        return QString();
    header.write(headerText.toUtf8());
    header.close();
    return compileHeader(headerPath, directory, fileName);
}

/// The header of a module with one sub-module (0x400) holding entry 0x1,
/// and a global sub-module holding entry 0x2 unless withGlobal is false.
inline QString moduleHeader(const QString& moduleCode, const QString& moduleName,
                            bool withGlobal = true)
{
    QString text = QStringLiteral("//**ModuleCode:%1\n"
                                  "//**ModuleName:%2\n"
                                  "//**ErrBeginSubModules\n"
                                  "//**Name:First\n"
                                  "#define SUB_FIRST 0x400\n"
                                  "//**ErrEndSubModules\n"
                                  "//**ErrBeginErrorCodes:SUB_FIRST\n"
                                  "//**Text:%2 first\n"
                                  "#define ERR_FIRST 0x1\n"
                                  "//**ErrEndErrorCodes\n")
                       .arg(moduleCode, moduleName);
    if (withGlobal) {
        text += QStringLiteral("//**ErrBeginGlobalErrorCodes\n"
                               "//**Text:%1 global\n"
                               "#define ERR_GLOBAL 0x2\n"
                               "//**ErrEndErrorCodes\n")
                    .arg(moduleName);
    }
    return text;
}

/// The payload of a module without sub-modules, encoded by hand: name, code,
/// text context, text file, the sub-module count 0, header base name.
inline QByteArray modulePayload(const QString& moduleName, qint32 moduleCode)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    setUpPayloadStream(stream);
    stream << moduleName << moduleCode << QString() << QString() << quint32(0) << QString();
    return bytes;
}

/// Shortens the file by cut bytes.
inline bool cutFile(const QString& path, qint64 cut)
{
    QFile file(path);
    return file.resize(file.size() - cut);
}

/// A temporary installation: a root directory holding "base" and "appl",
/// removed with the object. create() makes the two directories.
struct Installation
{
    QTemporaryDir root;
    const QString base = root.filePath(QStringLiteral("base"));
    const QString appl = root.filePath(QStringLiteral("appl"));

    bool create()
    {
        return root.isValid() && QDir(root.path()).mkdir(QStringLiteral("base")) &&
               QDir(root.path()).mkdir(QStringLiteral("appl"));
    }
};

/// Points "base" and "appl" at the given directory lists (':'-separated).
inline void setLocations(const QString& base, const QString& appl)
{
    qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(base));
    qputenv("OXHMI_LOCATION_APPL", QFile::encodeName(appl));
}

/// Counts the opens of files in one directory, and of the directory itself
/// (a listing), from its construction on. Linux only; elsewhere available()
/// is false.
class OpenWatch
{
public:
    explicit OpenWatch(const QString& directory)
    {
#ifdef Q_OS_LINUX
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0 &&
            inotify_add_watch(m_fd, QFile::encodeName(directory).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
#else
        Q_UNUSED(directory);
#endif
    }
    ~OpenWatch()
    {
#ifdef Q_OS_LINUX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool available() const
    {
        return m_fd >= 0;
    }

    /// The names opened since the last call, in order; the directory itself
    /// appears as ".".
    QStringList opened()
    {
        QStringList names;
#ifdef Q_OS_LINUX
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
            if (size <= 0)
                break;
            for (ssize_t offset = 0; offset < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                names.append(event->len ? QFile::decodeName(event->name) : QStringLiteral("."));
                offset += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
#endif
        return names;
    }

private:
    int m_fd = -1;
};

} // namespace DatabaseFixture

#endif // OXERR_TESTS_DATABASEFIXTURE_H
