#ifndef OXERR_TESTS_TESTPROCESS_H
#define OXERR_TESTS_TESTPROCESS_H

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>

// Running the tool, or another program, as a user runs it from a shell: the
// one runner of the tests that check what a program prints and returns.

namespace OxErrTest {

/// A program's output as text, the one decoding of the tests: what the
/// programs they run write beyond ASCII is UTF-8 (the tool's JSON always,
/// its listings in the locale's encoding, UTF-8 on Linux; Qt's lrelease and
/// lconvert).
inline QString programText(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

/// What a program printed and how it ended.
struct ProcessRun
{
    /// The exit status; -1 when the program did not start or did not finish
    /// normally (crashed, or still ran after a minute).
    int status = -1;
    QByteArray outBytes;
    QByteArray errBytes;
    /// outBytes and errBytes as text (programText).
    QString out;
    QString err;
};

/// This process's environment without the locations "base" and "appl" (a
/// program then searches the working directory's), with each "NAME=VALUE"
/// of settings set.
inline QProcessEnvironment programEnvironment(const QStringList& settings = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("OXHMI_LOCATION_BASE"));
    environment.remove(QStringLiteral("OXHMI_LOCATION_APPL"));
    for (const QString& setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0),
                           setting.section(QLatin1Char('='), 1));
    return environment;
}

/// Runs program with arguments in workDir. Its standard input is a pipe that
/// ends after input.
inline ProcessRun runProgram(const QString& program, const QStringList& arguments,
                             const QString& workDir,
                             const QProcessEnvironment& environment = programEnvironment(),
                             const QByteArray& input = QByteArray())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workDir);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    ProcessRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = QStringLiteral("%1 did not finish normally").arg(program);
        return run;
    }
    run.status = process.exitCode();
    run.outBytes = process.readAllStandardOutput();
    run.errBytes = process.readAllStandardError();
    run.out = programText(run.outBytes);
    run.err = programText(run.errBytes);
    return run;
}

} // namespace OxErrTest

#endif // OXERR_TESTS_TESTPROCESS_H
