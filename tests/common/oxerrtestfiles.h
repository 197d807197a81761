#ifndef OXERR_TESTS_TESTFILES_H
#define OXERR_TESTS_TESTFILES_H

// Files and texts the tests share: the example headers, whole files written
// and read back, and the spellings of bytes, codes and maps in expectations.

#include <oxerr/oxerrrecords.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace OxErrTest {

/// The path of one of the example headers in examples/.
inline QString examplePath(const QString& name)
{
    return QStringLiteral(OXERR_EXAMPLES_DIR "/") + name;
}
inline QString examplePath(const char* name)
{
    return examplePath(QLatin1String(name));
}

/// Replaces the file at path with exactly these bytes; false when that failed.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

/// The whole file, or "<unreadable>" when it cannot be opened.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

/// Bytes written as hexadecimal text; blanks between the pairs of digits are
/// there for reading and skipped.
inline QByteArray bytesFromHex(const char* text)
{
    return QByteArray::fromHex(text);
}

/// A code as "0x" and eight lower-case hexadecimal digits.
inline QString paddedHex(quint32 code)
{
    return QStringLiteral("0x%1").arg(code, 8, 16, QLatin1Char('0'));
}

/// A map as "key=value" lines in iteration order (keys in decimal), so that a
/// comparison shows the keys, their signs and their order.
inline QStringList mapLines(const OxErrMap& map)
{
    QStringList result;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        result.append(QString::number(it.key()) + QLatin1Char('=') + it.value());
    return result;
}

} // namespace OxErrTest

#endif // OXERR_TESTS_TESTFILES_H
