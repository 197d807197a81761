#ifndef OXERR_TEST_CORACLE_H
#define OXERR_TEST_CORACLE_H

// gcc -m32 as the judge of what C makes of a header's defines on the
// headers' target (int and long of 32 bits): a 32-bit program that includes
// the header prints each define's value and type.

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

namespace OxErrTest {

// The standard headers that the Linux error headers include, and Windows'
// integer types as winnt.h and windef.h declare them, before the header.
inline QByteArray cOraclePrelude()
{
    return "#include <limits.h>\n#include <stdarg.h>\n#include <stddef.h>\n#include <stdint.h>\n"
           "#include <stdio.h>\n#include <stdlib.h>\n"
           "#define __MSABI_LONG(x) x##l\n"
           "typedef char CHAR;\ntypedef unsigned char UCHAR, BYTE;\ntypedef short SHORT;\n"
           "typedef unsigned short USHORT, WORD;\ntypedef int INT, BOOL;\n"
           "typedef unsigned int UINT;\ntypedef long LONG, HRESULT, SCODE, NTSTATUS;\n"
           "typedef unsigned long ULONG, DWORD;\ntypedef long long LONGLONG;\n"
           "typedef unsigned long long ULONGLONG;\n";
}

struct CProcessOutcome
{
    bool ran = false;
    int exitCode = -1;
    QString output;
};

// gcc's messages in English, whatever the test's locale. A program's own
// output is its standard output alone: the loader may warn on standard error
// (of a preloaded library without a 32-bit build, as faketime's).
inline CProcessOutcome runForOracle(const QString& program, const QStringList& arguments,
                                    bool withMessages = true)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(withMessages ? QProcess::MergedChannels
                                               : QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    CProcessOutcome outcome;
    if (!process.waitForStarted() || !process.waitForFinished(300000))
        return outcome;
    outcome.ran = process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.output = QString::fromLocal8Bit(process.readAll());
    return outcome;
}

inline bool writeOracleFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QString gccPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("gcc"));
}

// Why gcc -m32 cannot judge here; empty when it builds and runs a 32-bit
// program.
inline QString gccMissing()
{
    const QString gcc = gccPath();
    if (gcc.isEmpty())
        return QStringLiteral("gcc is not installed (Debian: gcc, gcc-multilib)");
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("probe.c"));
    const QString program = dir.filePath(QStringLiteral("probe"));
    if (!dir.isValid() ||
        !writeOracleFile(source, "int main(void) { return sizeof(long) == 4 ? 0 : 1; }\n"))
        return QStringLiteral("no temporary directory");
    const CProcessOutcome built =
        runForOracle(gcc, {QStringLiteral("-m32"), source, QStringLiteral("-o"), program});
    if (!built.ran || built.exitCode != 0 || runForOracle(program, {}).exitCode != 0)
        return QStringLiteral("gcc -m32 builds or runs no 32-bit program (Debian: gcc-multilib)");
    return QString();
}

// The header without its #include lines, for headers of another system.
inline QByteArray withoutIncludes(const QByteArray& content)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\b.*$"),
                                            QRegularExpression::MultilineOption);
    return QString::fromLatin1(content).replace(include, QString()).toLatin1();
}

// A define as a 32-bit program sees it: its value in decimal and whether
// its type is signed.
struct CValueSeen
{
    QString value;
    bool isSigned = false;

    bool operator==(const CValueSeen& other) const
    {
        return value == other.value && isSigned == other.isSigned;
    }
};

// What gcc -m32 gives each of symbols after including header; error holds
// gcc's words where it builds no program.
inline QHash<QString, CValueSeen> gccValues(const QByteArray& header, const QStringList& symbols,
                                            QString& error)
{
    QHash<QString, CValueSeen> values;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error = QStringLiteral("no temporary directory");
        return values;
    }
    QByteArray program = cOraclePrelude() + "#include \"header.h\"\nint main(void)\n{\n";
    for (const QString& symbol : symbols) {
        const QByteArray name = symbol.toLatin1();
        // Signed types print their value, unsigned ones their bits.
        program += "    if ((__typeof__(" + name + "))-1 < 0)\n        printf(\"" + name +
                   " 1 %lld\\n\", (long long)(" + name + "));\n    else\n        printf(\"" + name +
                   " 0 %llu\\n\", (unsigned long long)(" + name + "));\n";
    }
    program += "    return 0;\n}\n";
    const QString source = dir.filePath(QStringLiteral("values.c"));
    const QString binary = dir.filePath(QStringLiteral("values"));
    if (!writeOracleFile(dir.filePath(QStringLiteral("header.h")), header) ||
        !writeOracleFile(source, program)) {
        error = QStringLiteral("cannot write the oracle's files");
        return values;
    }
    const CProcessOutcome built =
        runForOracle(gccPath(), {QStringLiteral("-m32"), QStringLiteral("-std=gnu11"),
                                 QStringLiteral("-w"), source, QStringLiteral("-o"), binary});
    if (!built.ran || built.exitCode != 0) {
        error = built.output.left(4000);
        return values;
    }
    const CProcessOutcome ran = runForOracle(binary, {}, false);
    for (const QString& line : ran.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() == 3)
            values.insert(fields.at(0),
                          CValueSeen{fields.at(2), fields.at(1) == QLatin1String("1")});
    }
    return values;
}

} // namespace OxErrTest

#endif // OXERR_TEST_CORACLE_H
