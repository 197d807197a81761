/*
 * Turns the per-module answers into .mo and .qm files and measures gettext and QTranslator on
 * them, by time to a first answer, speed of repeated lookups and memory held. registerAll must run
 * before the benchmarks do: it fills the one State object that the writers, the sample builder and
 * the benchmark functions share. The lookup cases then walk pointer arrays prepared there, so that
 * formatting keys and finding modules stays out of their timing. Cases that need a catalogue
 * gettext has not loaded go through freshDomain and inChild, while the Qt ones simply create and
 * destroy translators.
 */
#include "peers.h"

#include "countingallocator.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTranslator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <libintl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace OxErrPeers {
namespace {

// gettext finds DIR/LANG/LC_MESSAGES/DOMAIN.mo; the language is taken from
// LANGUAGE as long as the locale is not "C".
const char* const Language = "xx";
// Written as the context name into the .ts source and passed to translate(); both must agree or
// QTranslator finds nothing.
const char* const Context = "oxerr";

// Lives until the process exits, which the raw pointers in the sample vectors depend on: they
// point into keys, domains and translators and own nothing.
struct State
{
    Input input;
    QString moDirectory; // DIR/xx/LC_MESSAGES
    QString qmDirectory;
    // Sorted by registerAll, since QHash iterates in no defined order; memoryGettext pairs its own
    // list of domains with this one by index.
    QVector<quint32> moduleCodes;
    QHash<quint32, QByteArray> domains; // by module code
    // Summed file sizes, added to the heap growth in the memory cases because the catalogue files
    // count as part of what a peer holds.
    qint64 moBytes = 0;
    qint64 qmBytes = 0;
    // The keys of the answerable codes, one buffer each, and per sample
    // index the module's domain or translator and the key.
    QHash<quint32, QByteArray> keys;
    // Entry i of the keys, domains and translators vectors of one sample describes the same code,
    // so the three must be filled together, as fillSample does.
    std::vector<const char*> uniformKeys, skewedKeys;
    std::vector<const char*> uniformDomains, skewedDomains;
    std::vector<QTranslator*> uniformTranslators, skewedTranslators;
    // Owns the translators used by the lookup cases; translatorOf and the sample vectors borrow
    // them.
    std::vector<std::unique_ptr<QTranslator>> translators;
    QHash<quint32, QTranslator*> translatorOf;
    // Counts up and is not reset, so no fresh name is handed out twice in one process.
    int freshDomains = 0;
};

State& state()
{
    static State instance;
    return instance;
}

// Kind, "0x" and eight digits make 11 characters plus the terminator, which fits the 16 bytes.
// Code 0x80400801 with kind 'T' gives "T0x80400801".
QByteArray keyOf(char kind, quint32 code)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c0x%08X", kind, code);
    return QByteArray(buffer);
}

// Zero-padded to eight lowercase hex digits, so module 0x00400000 becomes "m00400000". The result
// serves as file name for both peers and as gettext domain, so writing and loading must both use
// it.
QString moduleName(quint32 module)
{
    return QStringLiteral("m%1").arg(module, 8, 16, QLatin1Char('0'));
}

// Works byte by byte on UTF-8, which is sound because the bytes of a multi-byte character are all
// above 0x7F and cannot be mistaken for a quote or a backslash.
QByteArray poQuoted(const QString& text)
{
    QByteArray out = "\"";
    for (char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// True only when the program started, ended normally and returned 0. Its standard output is
// dropped, its error output reaches ours, and the wait has no time limit.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A short write counts as failure, just as a file that cannot be opened does.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeMo(const QString& msgfmt, quint32 module, const QHash<quint32, Answers>& answers)
{
    State& s = state();
    const QString mo = QDir(s.moDirectory).filePath(moduleName(module) + QStringLiteral(".mo"));
    // An existing file is taken as it is, without comparing it with answers: changed answers reach
    // the catalogue only after the old file has been deleted.
    if (QFileInfo::exists(mo))
        return true;
    // The entry with the empty msgid is the catalogue's header; its charset tells gettext how the
    // texts are encoded, so that it can convert them to the locale's charset.
    QByteArray po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        po += "msgid \"" + keyOf('T', it.key()) + "\"\nmsgstr " + poQuoted(it->text) + "\n";
        po += "msgid \"" + keyOf('S', it.key()) + "\"\nmsgstr " + poQuoted(it->symbol) + "\n";
    }
    const QString poPath = mo + QStringLiteral(".po");
    const bool written = writeFile(poPath, po) && run(msgfmt, {QStringLiteral("-o"), mo, poPath});
    // The source goes away whether or not msgfmt succeeded; only the .mo is kept.
    QFile::remove(poPath);
    return written;
}

bool writeQm(const QString& lrelease, quint32 module, const QHash<quint32, Answers>& answers)
{
    State& s = state();
    const QString qm = QDir(s.qmDirectory).filePath(moduleName(module) + QStringLiteral(".qm"));
    // Reused unchecked, under the same rule as in writeMo.
    if (QFileInfo::exists(qm))
        return true;
    QByteArray ts = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                    "<TS version=\"2.1\" language=\"de\">\n<context>\n<name>";
    ts += Context;
    ts += "</name>\n";
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        // The key stands in as source text, because translate() looks messages up by context and
        // source text. Keys hold only letters and digits and need no escaping, unlike the
        // translations.
        ts += "<message><source>" + keyOf('T', it.key()) + "</source><translation>" +
              xmlEscaped(it->text) + "</translation></message>\n";
        ts += "<message><source>" + keyOf('S', it.key()) + "</source><translation>" +
              xmlEscaped(it->symbol) + "</translation></message>\n";
    }
    ts += "</context>\n</TS>\n";
    const QString tsPath = qm + QStringLiteral(".ts");
    const bool written = writeFile(tsPath, ts) && run(lrelease, {QStringLiteral("-silent"), tsPath,
                                                                 QStringLiteral("-qm"), qm});
    QFile::remove(tsPath);
    return written;
}

// Symbolic links to files are listed too and count with the size of their target, so the fresh
// links must be gone before this is called on the .mo directory.
qint64 bytesOf(const QString& directory, const QString& suffix)
{
    qint64 bytes = 0;
    for (const QFileInfo& info :
         QDir(directory).entryInfoList({QStringLiteral("*") + suffix}, QDir::Files))
        bytes += info.size();
    return bytes;
}

QString moPath(quint32 module)
{
    return QDir(state().moDirectory).filePath(moduleName(module) + QStringLiteral(".mo"));
}

QString qmPath(quint32 module)
{
    return QDir(state().qmDirectory).filePath(moduleName(module) + QStringLiteral(".qm"));
}

// A domain name gettext has not loaded yet, bound to a link to the module's
// file: gettext keeps every domain it has loaded for the life of the process.
QByteArray freshDomain(quint32 module)
{
    State& s = state();
    // The first call gives "fresh0" and the link fresh0.mo. Different names make gettext load the
    // same file again instead of answering from a domain it already has.
    const QByteArray domain = "fresh" + QByteArray::number(s.freshDomains++);
    const QString link = QDir(s.moDirectory).filePath(QString::fromLatin1(domain + ".mo"));
    // QFile::link does not replace an existing file, so a leftover of the same name has to go
    // first.
    QFile::remove(link);
    QFile::link(moPath(module), link);
    return domain;
}

// Runs measure in a child process and hands back the double it returns:
// gettext keeps every domain it has loaded, and searches its domains one by
// one, so that fresh domains loaded in this process would slow every later
// gettext case.
template <typename Measure> double inChild(Measure measure)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    // The child leaves through _exit, which runs no exit handlers and does not flush stdio buffers
    // inherited from the parent, so pending output is not printed twice.
    if (child == 0) {
        ::close(pipeEnds[0]);
        const double value = measure();
        const ssize_t written = ::write(pipeEnds[1], &value, sizeof value);
        ::_exit(written == sizeof value ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    double value = -1;
    // The parent has closed its write end by now, so a child that dies without writing ends this
    // read with end-of-file instead of leaving it blocked.
    if (child < 0 || ::read(pipeEnds[0], &value, sizeof value) != sizeof value)
        value = -1;
    ::close(pipeEnds[0]);
    int status = 0;
    // Reaps the child, which would otherwise stay a zombie; success is judged by the read alone,
    // not by the status.
    if (child > 0)
        ::waitpid(child, &status, 0);
    return value;
}

// A forked child's first writes to each page it shares with this process copy
// the page (a fault each, about twenty in gettext's first answer): its first
// few answers pay them, so each child answers WarmUpDomains fresh domains
// before the timed ones, and the timed answers run in a heap as used as the
// one ours answers in.
constexpr int WarmUpDomains = 4;
// Each child therefore answers 4 + 32 = 36 domains, and the sum of the last 32 times is divided by
// 32.
constexpr int TimedDomains = 32;

void firstAnswerGettext(benchmark::State& bench)
{
    State& s = state();
    const QByteArray key = keyOf('T', s.input.firstAnswerCode);
    // The root above xx/LC_MESSAGES, since gettext appends those parts itself. It is absolute so
    // that the lookup does not depend on the working directory.
    const QByteArray directory = QFile::encodeName(QDir(s.input.directory).absolutePath());
    // Fresh in every child: this process never loads them.
    std::vector<QByteArray> domains;
    for (int i = 0; i < WarmUpDomains + TimedDomains; ++i)
        domains.push_back(freshDomain(s.input.firstAnswerModule));
    for (auto _ : bench) {
        const double seconds = inChild([&] {
            double timed = 0;
            for (int i = 0; i < WarmUpDomains + TimedDomains; ++i) {
                const char* domain = domains[std::size_t(i)].constData();
                // The timed span covers binding, loading the file, the lookup and the conversion
                // to QString, the form in which QTranslator answers as well.
                const auto start = std::chrono::steady_clock::now();
                bindtextdomain(domain, directory.constData());
                const QString text = QString::fromUtf8(dgettext(domain, key.constData()));
                const auto end = std::chrono::steady_clock::now();
                // dgettext returns the msgid itself when it finds no translation, so getting the
                // key back means failure.
                if (text.toLatin1() == key)
                    return -1.0;
                if (i >= WarmUpDomains)
                    timed += std::chrono::duration<double>(end - start).count();
            }
            return timed / TimedDomains;
        });
        if (seconds < 0)
            bench.SkipWithError("gettext did not translate");
        bench.SetIterationTime(seconds);
    }
}

void firstAnswerQt(benchmark::State& bench)
{
    State& s = state();
    const QByteArray key = keyOf('T', s.input.firstAnswerCode);
    const QString path = qmPath(s.input.firstAnswerModule);
    for (auto _ : bench) {
        // No child process is needed here: a new translator starts with nothing loaded, and
        // destroying it gives up its catalogue.
        auto translator = std::make_unique<QTranslator>();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = translator->load(path);
        const QString text = translator->translate(Context, key.constData());
        const auto end = std::chrono::steady_clock::now();
        // translate() returns an empty string for an unknown key, where gettext would return the
        // key.
        if (!loaded || text.isEmpty())
            bench.SkipWithError("QTranslator did not translate");
        bench.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Destroyed after the end time was taken, so unloading is not part of the result.
        translator.reset();
    }
}

template <bool Skewed> void lookupGettext(benchmark::State& bench)
{
    State& s = state();
    const std::vector<const char*>& keys = Skewed ? s.skewedKeys : s.uniformKeys;
    const std::vector<const char*>& domains = Skewed ? s.skewedDomains : s.uniformDomains;
    // One iteration is a pass over the whole sample. Binding does not load a domain, so the first
    // pass to ask a module also loads its file; later passes find it in memory.
    for (auto _ : bench) {
        long long answered = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            answered += QString::fromUtf8(dgettext(domains[i], keys[i])).size();
        benchmark::DoNotOptimize(answered);
    }
    // Counts single lookups, so the reported rate is per answer although the reported time is per
    // pass.
    bench.SetItemsProcessed(bench.iterations() * static_cast<long long>(keys.size()));
}

template <bool Skewed> void lookupQt(benchmark::State& bench)
{
    State& s = state();
    const std::vector<const char*>& keys = Skewed ? s.skewedKeys : s.uniformKeys;
    // These were loaded by registerAll, so no pass includes opening a file.
    const std::vector<QTranslator*>& translators =
        Skewed ? s.skewedTranslators : s.uniformTranslators;
    for (auto _ : bench) {
        long long answered = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            answered += translators[i]->translate(Context, keys[i]).size();
        benchmark::DoNotOptimize(answered);
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<long long>(keys.size()));
}

// Heap growth plus the mapped files, with every module loaded and the text
// and symbol of every answerable code asked.
void memoryGettext(benchmark::State& bench)
{
    State& s = state();
    // Fresh names keep the result independent of the domains the lookup cases may already have
    // loaded, which the child inherits.
    QVector<QByteArray> domains;
    for (quint32 module : qAsConst(s.moduleCodes))
        domains.append(freshDomain(module));
    const QByteArray directory = QFile::encodeName(QDir(s.input.directory).absolutePath());
    long long heap = 0;
    for (auto _ : bench) {
        // The byte count travels through inChild as a double, which holds whole numbers exactly up
        // to 2^53.
        heap = static_cast<long long>(inChild([&] {
            const long long before = OxErrBench::liveHeapBytes();
            long long answered = 0;
            for (int m = 0; m < s.moduleCodes.size(); ++m) {
                const char* domain = domains[m].constData();
                bindtextdomain(domain, directory.constData());
                const QHash<quint32, Answers>& answers = s.input.modules[s.moduleCodes[m]];
                for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
                    answered +=
                        QString::fromUtf8(dgettext(domain, keyOf('T', it.key()).constData()))
                            .size();
                    answered +=
                        QString::fromUtf8(dgettext(domain, keyOf('S', it.key()).constData()))
                            .size();
                }
            }
            benchmark::DoNotOptimize(answered);
            return static_cast<double>(OxErrBench::liveHeapBytes() - before);
        }));
    }
    bench.counters["cache_bytes"] = static_cast<double>(heap + s.moBytes);
    bench.counters["heap_bytes"] = static_cast<double>(heap);
    bench.counters["file_bytes"] = static_cast<double>(s.moBytes);
}

void memoryQt(benchmark::State& bench)
{
    State& s = state();
    long long heap = 0;
    for (auto _ : bench) {
        const long long before = OxErrBench::liveHeapBytes();
        // Declared after the first heap reading and still alive at the second, so the growth
        // includes the translators; they are freed at the end of the iteration.
        std::vector<std::unique_ptr<QTranslator>> translators;
        long long answered = 0;
        for (quint32 module : qAsConst(s.moduleCodes)) {
            translators.push_back(std::make_unique<QTranslator>());
            translators.back()->load(qmPath(module));
            const QHash<quint32, Answers>& answers = s.input.modules[module];
            for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
                answered +=
                    translators.back()->translate(Context, keyOf('T', it.key()).constData()).size();
                answered +=
                    translators.back()->translate(Context, keyOf('S', it.key()).constData()).size();
            }
        }
        benchmark::DoNotOptimize(answered);
        heap = OxErrBench::liveHeapBytes() - before;
    }
    bench.counters["cache_bytes"] = static_cast<double>(heap + s.qmBytes);
    bench.counters["heap_bytes"] = static_cast<double>(heap);
    bench.counters["file_bytes"] = static_cast<double>(s.qmBytes);
}

// Every code must belong to a module of Input::modules, otherwise its translator is null and
// lookupQt would call through it. For a peer that was left out the entries are empty strings or
// null pointers, which do no harm as its cases are not registered.
void fillSample(const std::vector<long>& codes, std::vector<const char*>& keys,
                std::vector<const char*>& domains, std::vector<QTranslator*>& translators)
{
    State& s = state();
    keys.reserve(codes.size());
    domains.reserve(codes.size());
    translators.reserve(codes.size());
    for (long code : codes) {
        // Keeps the low 32 bits, so a code stored as a negative long gets the same key as its
        // unsigned form.
        const quint32 bits = static_cast<quint32>(code);
        // Drops bit 31 and the low 20 bits: 0x80400801 belongs to module 0x00400000.
        const quint32 module = bits & 0x7FF00000u;
        // Repeated codes, also across the two samples, share one buffer. Later insertions leave
        // the character data of earlier keys in place, so pointers already stored remain valid.
        auto key = s.keys.find(bits);
        if (key == s.keys.end())
            key = s.keys.insert(bits, keyOf('T', bits));
        keys.push_back(key->constData());
        domains.push_back(s.domains[module].constData());
        translators.push_back(s.translatorOf.value(module));
    }
}

} // namespace

// To be called once, as it appends to the state without clearing it. Both sample pointers in input
// must be set, since they are dereferenced even when neither tool is found.
void registerAll(const Input& input)
{
    State& s = state();
    s.input = input;
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    QString lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"));
    if (lrelease.isEmpty())
        lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"),
                                                  {QStringLiteral("/usr/lib/qt5/bin")});
    s.moDirectory = QDir(input.directory)
                        .filePath(QString::fromLatin1(Language) + QStringLiteral("/LC_MESSAGES"));
    s.qmDirectory = QDir(input.directory).filePath(QStringLiteral("qm"));
    QDir().mkpath(s.moDirectory);
    QDir().mkpath(s.qmDirectory);
    for (auto it = input.modules.cbegin(); it != input.modules.cend(); ++it)
        s.moduleCodes.append(it.key());
    std::sort(s.moduleCodes.begin(), s.moduleCodes.end());

    bool haveGettext = !msgfmt.isEmpty();
    bool haveQt = !lrelease.isEmpty();
    for (quint32 module : qAsConst(s.moduleCodes)) {
        // After the first failure the && skips the remaining modules, and the whole peer is left
        // out rather than measured on part of its catalogues.
        haveGettext = haveGettext && writeMo(msgfmt, module, input.modules[module]);
        haveQt = haveQt && writeQm(lrelease, module, input.modules[module]);
    }
    if (!haveGettext)
        std::fprintf(stderr, "oxerr_bench: no msgfmt, or it failed: gettext is left out\n");
    if (!haveQt)
        std::fprintf(stderr, "oxerr_bench: no lrelease, or it failed: QTranslator is left out\n");
    // Fresh domains of an earlier run.
    for (const QString& name :
         QDir(s.moDirectory).entryList({QStringLiteral("fresh*.mo")}, QDir::Files | QDir::System))
        QFile::remove(QDir(s.moDirectory).filePath(name));

    if (haveGettext) {
        // Runs after the old fresh links were removed and before any case creates new ones, so
        // each module's file is counted once.
        s.moBytes = bytesOf(s.moDirectory, QStringLiteral(".mo"));
        // Must precede the first dgettext call: in the "C" locale LANGUAGE is ignored and keys
        // would come back untranslated. The UTF-8 charset also makes gettext return what fromUtf8
        // expects.
        std::setlocale(LC_ALL, "C.UTF-8");
        qputenv("LANGUAGE", Language);
        const QByteArray directory = QFile::encodeName(QDir(input.directory).absolutePath());
        for (quint32 module : qAsConst(s.moduleCodes)) {
            const QByteArray domain = moduleName(module).toLatin1();
            s.domains.insert(module, domain);
            bindtextdomain(domain.constData(), directory.constData());
        }
    }
    if (haveQt) {
        s.qmBytes = bytesOf(s.qmDirectory, QStringLiteral(".qm"));
        for (quint32 module : qAsConst(s.moduleCodes)) {
            s.translators.push_back(std::make_unique<QTranslator>());
            // One file that does not load takes all Qt cases out.
            if (!s.translators.back()->load(qmPath(module)))
                haveQt = false;
            s.translatorOf.insert(module, s.translators.back().get());
        }
    }
    // Needs the domains and translators filled in above, as it copies pointers out of them.
    fillSample(*input.uniformCodes, s.uniformKeys, s.uniformDomains, s.uniformTranslators);
    fillSample(*input.skewedCodes, s.skewedKeys, s.skewedDomains, s.skewedTranslators);

    if (haveGettext) {
        // UseManualTime makes the library take the value given to SetIterationTime. The count is
        // fixed because an iteration reports the time of one answer but costs a fork and 36 of
        // them, so running until enough reported time had added up would take far longer.
        benchmark::RegisterBenchmark("first_answer/gettext", firstAnswerGettext)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(100);
        benchmark::RegisterBenchmark("lookup/gettext", lookupGettext<false>)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("lookup_skewed/gettext", lookupGettext<true>)
            ->Unit(benchmark::kMillisecond);
        // A single iteration is enough, as the result lies in the counters and not in the time.
        benchmark::RegisterBenchmark("memory/gettext", memoryGettext)->Iterations(1);
    }
    if (haveQt) {
        benchmark::RegisterBenchmark("first_answer/qt", firstAnswerQt)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark("lookup/qt", lookupQt<false>)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("lookup_skewed/qt", lookupQt<true>)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("memory/qt", memoryQt)->Iterations(1);
    }
}

} // namespace OxErrPeers
