#include "referencecommands.h"

#include "codeannotator.h"
#include "command.h"
#include "console.h"
#include "languageoption.h"
#include "locations.h"
#include "oxerrtextrole.h"
#include "shownlanguage.h"

#include "compiled/oxerrcompiledformat.h"
#include "model/oxerrcodelayout.h"
#include "utility/oxerrfilelocations.h"

#include <oxerr/oxerrdatabase.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QFile>
#include <QtCore/QHash>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace OxErrTool {
namespace {

const QString DecimalOption = QStringLiteral("decimal");
// Answers remembered; a log repeats its codes. Forgotten when full, so that
// an endless log of ever new codes keeps the memory bounded.
constexpr int RememberedAnswers = 4096;

// An annotation stays on its line: control characters of a text are
// written as escapes.
QString oneLine(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            result += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            result += QLatin1String("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0x2028 ||
                 c.unicode() == 0x2029)
            result += QString::asprintf("\\x%02X", unsigned(c.unicode()));
        else
            result += c;
    }
    return result;
}

class Annotations
{
public:
    /// Texts in translations' language where it has them; none: the
    /// catalogue's.
    explicit Annotations(OxErrModuleTranslations* translations) : m_translations(translations) {}

    QString operator()(quint32 code)
    {
        // A number of a module that is not installed is answered before the
        // remembered answers, which it would only crowd out.
        if (!installed(OxErrCode::moduleCode(code)))
            return QString();
        auto it = m_answers.constFind(code);
        if (it != m_answers.constEnd())
            return *it;
        if (m_answers.size() >= RememberedAnswers)
            m_answers.clear();
        const long value = OxErrCode::toLong(code);
        const QString symbol = m_database.getErrorSymbol(value);
        QString text = m_database.getErrorText(value);
        if (m_translations && !text.isNull()) {
            const QString translated =
                m_translations->translate(value, text, OxErrTextRole::errorText());
            if (!translated.isNull())
                text = translated;
        }
        QString annotation;
        if (!symbol.isNull() && !text.isNull())
            annotation = oneLine(symbol) + QLatin1String(": ") + oneLine(text);
        else if (!symbol.isNull() || !text.isNull())
            annotation = oneLine(symbol.isNull() ? text : symbol);
        m_answers.insert(code, annotation);
        return annotation;
    }

private:
    // Whether the module has a catalogue in "base" or "appl", looked for once
    // a module for the run. The database looks again for a module it did not
    // find, at each question (one may be installed meanwhile), and a log full
    // of numbers names codes of many modules that are not installed.
    bool installed(quint32 moduleCode)
    {
        const auto it = m_installed.constFind(moduleCode);
        if (it != m_installed.constEnd())
            return *it;
        QString path;
        const bool found =
            m_locations.searchInstalled(OxErrCompiledFormat::fileBaseName(moduleCode), path);
        m_installed.insert(moduleCode, found);
        return found;
    }

    OxErrModuleTranslations* m_translations;
    OxErrDataBase m_database;
    QHash<quint32, QString> m_answers;
    const OxErrFileLocations m_locations;
    // At most one entry a module code: 2,048.
    QHash<quint32, bool> m_installed;
};

// What a descriptor has, as soon as it has anything: QFile would wait for a
// whole buffer from a pipe, and a log that is still written would show late.
qint64 readSome(int descriptor, char* data, qint64 size, QString& error)
{
    for (;;) {
#ifdef Q_OS_WIN
        const qint64 got = _read(descriptor, data, unsigned(size));
#else
        const qint64 got = ::read(descriptor, data, size_t(size));
#endif
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return -1;
        }
    }
}

// Every input is read as it comes, standard input and a named file alike (a
// FIFO or a log that is still written). Windows gives a named file no C
// descriptor to read from: there it goes through QFile.
bool annotate(CodeAnnotator& annotator, QFile* file, const QString& name, QFile& out,
              Console& console)
{
    QString error;
    const auto reader = [file](char* data, qint64 size, QString& problem) {
        if (!file)
            return readSome(0, data, size, problem);
#ifndef Q_OS_WIN
        return readSome(file->handle(), data, size, problem);
#else
        const qint64 got = file->read(data, size);
        if (got < 0)
            problem = file->errorString();
        return got;
#endif
    };
    if (annotator.copy(reader, out, error))
        return true;
    console.message(QStringLiteral("cannot annotate %1: %2").arg(name, error));
    return false;
}

Status run(const Invocation& invocation, Console& console)
{
    applyLocationOptions(invocation.options);
#ifdef Q_OS_WIN
    // Bytes pass through untouched: no CRLF translation.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    console.out().flush();
    QFile out;
    if (!out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        console.message(QStringLiteral("cannot write standard output: %1").arg(out.errorString()));
        return InputError;
    }
    std::unique_ptr<OxErrModuleTranslations> translations;
    if (!askedTranslations(invocation.options, QStringLiteral("annotate"), console, translations))
        return UsageError;
    Annotations annotations(translations.get());
    RefusedTranslationTeller refusals;
    const auto lookup = [&](quint32 code) {
        const QString annotation = annotations(code);
        // Only a code of an installed module has a translation file to tell.
        if (translations && !annotation.isEmpty())
            refusals.tell(*translations, OxErrCode::toLong(code), console);
        return annotation;
    };
    const bool decimal = invocation.options.isSet(DecimalOption);
    QStringList inputs = invocation.arguments;
    if (inputs.isEmpty())
        inputs << QStringLiteral("-");
    Status status = Success;
    for (const QString& name : qAsConst(inputs)) {
        // Each file is a log of its own: a code does not run on into the next.
        CodeAnnotator annotator(lookup, decimal);
        QFile in;
        const bool standardInput = name == QLatin1String("-");
        in.setFileName(name);
        const bool opened = standardInput || in.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (!opened) {
            console.message(QStringLiteral("cannot open %1: %2")
                                .arg(standardInput ? QStringLiteral("standard input") : name,
                                     in.errorString()));
            status = InputError;
            continue;
        }
        if (!annotate(annotator, standardInput ? nullptr : &in,
                      standardInput ? QStringLiteral("<stdin>") : name, out, console))
            return InputError;
    }
    return status;
}

} // namespace

Command annotateCommand()
{
    Command command;
    command.name = QStringLiteral("annotate");
    command.summary = QStringLiteral("Copy a log, with symbol and text after each known code.");
    command.description = QStringLiteral(
        "Copies each FILE (standard input without one, or for '-') to standard output\n"
        "unchanged, and puts \" [SYMBOL: text]\" after each error code that the installed\n"
        "catalogues of \"base\" and \"appl\" answer, as lookup does. A code is a word of its\n"
        "own: 0x and one to eight hexadecimal digits, or with --decimal also a signed\n"
        "decimal number (-2143288319); not a part of a longer word or number. Every other\n"
        "byte passes through as it is, whatever the encoding or the length of a line;\n"
        "the input is read and written as it comes, so a log that is still being written\n"
        "can be piped through.");
    command.options =
        locationOptions() +
        QList<CommandOption>{
            QCommandLineOption(DecimalOption,
                               QStringLiteral("Annotate signed decimal numbers as codes too.")),
            shownLanguageOption(QStringLiteral("Write the texts translated into LANG where a "
                                               "translation file has them."))};
    command.arguments = {CommandArgument::anyNumber(QStringLiteral("FILE"), QStringLiteral("-"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
