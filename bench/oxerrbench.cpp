// The library's operations side by side with the least that any
// implementation must spend on the same input ("floor"), measured in one run.
//
//     oxerr_bench --data=DIR [--tool=OXERR] [benchmark options]
//     oxerr_bench --data=DIR --compile
//     oxerr_bench --data=DIR --parse-only [benchmark options]
//
// DIR holds headers/*.h and their compiled catalogues in base/*.err. With
// --compile the program only writes base/ through the library, for when the
// tool cannot. With --parse-only only the two parse cases are set up and
// registered: run once per process, they show a parse into a fresh heap.

#include "countingallocator.h"
#include "peers.h"

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>

#include "compiled/oxerrcompiledformat.h"
#include "compiled/oxerrpayloadreader.h"
#include "header/oxerrparseraccess.h"

#include <oxhmifileaccessqt.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int LookupCodes = 1000000;
constexpr std::size_t SkewedDistinct = 300;

long OxErrCodeOf(quint32 code)
{
    return static_cast<long>(static_cast<qint32>(code));
}

struct Catalogue
{
    QString dataDir;
    QString toolPath;
    QStringList headers;
    QStringList compiled;
    qint64 headerBytes = 0;
    qint64 compiledBytes = 0;
    QVector<qint64> compiledSizes;
    QVector<quint32> moduleCodes;
    long firstAnswerCode = 0; // a filed entry of the middle module
    std::vector<long> codes;  // the lookup sample
    // A few hundred codes of the sample asked again and again, as an alarm
    // list asks them.
    std::vector<long> skewedCodes;
    OxErrPeers::Input peers;
    // The answer of every code the sample can answer, by code as it is, and
    // by code spread over the buckets (see spread()).
    QHash<quint32, QString> plainTexts;
    QHash<quint32, QString> floorTexts;
    // The same answers as Latin-1 bytes in one buffer, by spread code: each
    // value is the text's offset (high half) and length.
    QByteArray builtTexts;
    QHash<quint32, quint64> builtFloor;
    std::unique_ptr<QTemporaryDir> scratch;
    // Directories with the first quarter and half of the compiled files.
    QString quarterDir;
    QString halfDir;
};

// Qt 5's qHash(uint) is the identity, and the bucket is the remainder modulo a
// prime near a power of two: codes that differ in their module and sub-module
// fields crowd into few buckets. Multiplying by an odd constant is one-to-one
// and spreads them; the floor uses it as any sound hash index would.
constexpr quint32 spread(quint32 code)
{
    return code * 0x9E3779B1u;
}

Catalogue& catalogue()
{
    static Catalogue instance;
    return instance;
}

void useLocations(const QString& base)
{
    qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(base));
    qputenv("OXHMI_LOCATION_APPL",
            QFile::encodeName(catalogue().scratch->filePath(QStringLiteral("appl"))));
}

QString baseDir()
{
    return QDir(catalogue().dataDir).filePath(QStringLiteral("base"));
}

QStringList filesIn(const QString& directory, const QString& pattern)
{
    const QDir dir(directory);
    QStringList paths;
    for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

// A directory of links to the first count compiled files.
QString linkSubset(const QString& name, int count)
{
    Catalogue& c = catalogue();
    const QString dir = c.scratch->filePath(name);
    QDir().mkpath(dir);
    for (int i = 0; i < count; ++i)
        QFile::link(c.compiled.at(i), QDir(dir).filePath(QFileInfo(c.compiled.at(i)).fileName()));
    return dir;
}

// The lookup sample, drawn deterministically from the installed catalogue:
// 80% codes of filed entries, 15% codes answered from the global sub-module
// (a third of them of sub-modules that are not filed) and 5% codes of known
// modules that no entry has.
void drawCodes(Catalogue& c)
{
    OxErrDataBase db;
    struct ModuleCodes
    {
        quint32 module;
        QVector<quint32> subModules;
        QVector<quint32> entries;
        QVector<quint32> globalKeys;
    };
    QVector<ModuleCodes> modules;
    const OxErrMap installed = db.queryErrorModules();
    for (auto it = installed.cbegin(); it != installed.cend(); ++it) {
        ModuleCodes m;
        m.module = static_cast<quint32>(it.key());
        c.moduleCodes.append(m.module);
        const OxErrMap subs = db.queryErrorSubModules(it.key());
        for (auto s = subs.cbegin(); s != subs.cend(); ++s) {
            const quint32 sub = static_cast<quint32>(s.key());
            if (sub != 0)
                m.subModules.append(sub);
            const OxErrMap texts = db.queryErrorTexts(static_cast<long>(m.module | sub));
            for (auto e = texts.cbegin(); e != texts.cend(); ++e) {
                const quint32 code = m.module | sub | static_cast<quint32>(e.key());
                m.entries.append(code);
                c.plainTexts.insert(code, e.value());
                if (sub == 0)
                    m.globalKeys.append(static_cast<quint32>(e.key()));
            }
        }
        modules.append(m);
    }
    const ModuleCodes& middle = modules.at(modules.size() / 2);
    c.firstAnswerCode = static_cast<long>(static_cast<qint32>(middle.entries.value(0)));
    std::mt19937 random(20261222);
    auto pick = [&random](int size) {
        return static_cast<int>(random() % static_cast<unsigned>(size));
    };
    c.codes.reserve(LookupCodes);
    for (int i = 0; i < LookupCodes; ++i) {
        const ModuleCodes& m = modules.at(pick(modules.size()));
        const int kind = pick(100);
        quint32 code;
        if (kind < 80 || m.subModules.isEmpty() || m.globalKeys.isEmpty()) {
            code = m.entries.at(pick(m.entries.size()));
        } else if (kind < 90) {
            code = m.subModules.at(pick(m.subModules.size())) |
                   m.globalKeys.at(pick(m.globalKeys.size()));
            code |= m.module;
        } else if (kind < 95) {
            const quint32 unfiled = (static_cast<quint32>(m.subModules.size()) + 1) << 10;
            code = m.module | unfiled | m.globalKeys.at(pick(m.globalKeys.size()));
        } else {
            code = m.module | m.subModules.at(pick(m.subModules.size())) |
                   (1000u + static_cast<quint32>(pick(24)));
        }
        if (kind >= 80 && kind < 95) {
            const quint32 global = m.module | (code & 0x800003FFu);
            c.plainTexts.insert(code, c.plainTexts.value(global));
        }
        c.codes.push_back(static_cast<long>(static_cast<qint32>(code)));
    }
    // The skewed sample: the first SkewedDistinct distinct codes of the
    // uniform one, drawn from uniformly.
    std::vector<long> distinct;
    QSet<long> seen;
    for (long code : c.codes) {
        if (distinct.size() == SkewedDistinct)
            break;
        if (!seen.contains(code)) {
            seen.insert(code);
            distinct.push_back(code);
        }
    }
    c.skewedCodes.reserve(LookupCodes);
    for (int i = 0; i < LookupCodes; ++i)
        c.skewedCodes.push_back(distinct[std::size_t(pick(int(distinct.size())))]);
    for (auto it = c.plainTexts.cbegin(); it != c.plainTexts.cend(); ++it) {
        const long code = OxErrCodeOf(it.key());
        c.peers.modules[it.key() & 0x7FF00000u].insert(
            it.key(), OxErrPeers::Answers{it.value(), db.getErrorSymbol(code)});
    }
    c.peers.firstAnswerModule = middle.module;
    c.peers.firstAnswerCode = static_cast<quint32>(c.firstAnswerCode);
    c.peers.uniformCodes = &c.codes;
    c.peers.skewedCodes = &c.skewedCodes;
    c.floorTexts.reserve(c.plainTexts.size());
    for (auto it = c.plainTexts.cbegin(); it != c.plainTexts.cend(); ++it)
        c.floorTexts.insert(spread(it.key()), it.value());
    c.builtFloor.reserve(c.plainTexts.size());
    for (auto it = c.plainTexts.cbegin(); it != c.plainTexts.cend(); ++it) {
        const quint64 offset = quint64(c.builtTexts.size());
        c.builtTexts += it.value().toLatin1();
        c.builtFloor.insert(spread(it.key()), offset << 32 | quint64(it.value().size()));
    }
}

bool setUp(const QString& dataDir, const QString& toolPath, bool parseOnly)
{
    Catalogue& c = catalogue();
    c.dataDir = dataDir;
    c.toolPath = toolPath;
    c.headers = filesIn(QDir(dataDir).filePath(QStringLiteral("headers")), QStringLiteral("*.h"));
    c.compiled = filesIn(baseDir(), QStringLiteral("*.err"));
    if (c.headers.isEmpty() || c.compiled.isEmpty()) {
        std::fprintf(stderr, "oxerr_bench: no headers or no compiled files in %s\n",
                     qPrintable(dataDir));
        return false;
    }
    for (const QString& path : qAsConst(c.headers))
        c.headerBytes += QFileInfo(path).size();
    if (parseOnly)
        return true;
    for (const QString& path : qAsConst(c.compiled)) {
        c.compiledSizes.append(QFileInfo(path).size());
        c.compiledBytes += c.compiledSizes.last();
    }
    c.scratch =
        std::make_unique<QTemporaryDir>(QDir(dataDir).filePath(QStringLiteral("tmp-XXXXXX")));
    QDir().mkpath(c.scratch->filePath(QStringLiteral("appl")));
    c.quarterDir = linkSubset(QStringLiteral("quarter"), qMax(1, c.compiled.size() / 4));
    c.halfDir = linkSubset(QStringLiteral("half"), qMax(1, c.compiled.size() / 2));
    useLocations(baseDir());
    drawCodes(c);
    return true;
}

// Reads and trims every line: what any reader of the format must do.
int readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QTextStream stream(&file);
    int lines = 0;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        lines += line.isEmpty() ? 0 : 1;
    }
    return lines;
}

qint64 readAllBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().size();
}

// ---- parse ----------------------------------------------------------------

void parseOurs(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    for (auto _ : state) {
        // Releasing the catalogues is not part of parsing.
        std::vector<std::unique_ptr<OxErrHeaderFileParser>> parsers;
        for (const QString& path : c.headers) {
            parsers.push_back(std::make_unique<OxErrHeaderFileParser>());
            QString message;
            benchmark::DoNotOptimize(parsers.back()->parseHeaderFile(path, message));
        }
        state.PauseTiming();
        parsers.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * c.headerBytes);
}

void parseFloor(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    for (auto _ : state) {
        for (const QString& path : c.headers)
            benchmark::DoNotOptimize(readLines(path));
    }
    state.SetBytesProcessed(state.iterations() * c.headerBytes);
}

// ---- compile --------------------------------------------------------------

QString outputDir(const char* name)
{
    const QString dir = catalogue().scratch->filePath(QLatin1String(name));
    QDir().mkpath(dir);
    return dir;
}

void compileOurs(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    const QDir out(outputDir("compiled"));
    for (auto _ : state) {
        for (const QString& path : c.headers) {
            OxErrHeaderFileParser converter;
            QString message;
            const QString name = converter.outputFileBaseName(path);
            if (!converter.saveBinaryFile(out.filePath(name + OxErrCompiledFormat::fileSuffix()),
                                          message))
                state.SkipWithError("saveBinaryFile failed");
        }
    }
}

// Reading the headers' lines and writing files of the compiled size, each
// through a QSaveFile as the container writes them.
void compileFloor(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    const QDir out(outputDir("floor"));
    QByteArray bytes(
        static_cast<int>(*std::max_element(c.compiledSizes.cbegin(), c.compiledSizes.cend())),
        '\x5a');
    for (auto _ : state) {
        for (int i = 0; i < c.headers.size(); ++i) {
            benchmark::DoNotOptimize(readLines(c.headers.at(i)));
            QSaveFile file(out.filePath(QStringLiteral("%1.err").arg(i)));
            if (!file.open(QIODevice::WriteOnly))
                state.SkipWithError("QSaveFile::open failed");
            file.write(bytes.constData(), c.compiledSizes.value(i, c.compiledSizes.last()));
            if (!file.commit())
                state.SkipWithError("QSaveFile::commit failed");
        }
    }
}

void compileProcess(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    const QString out = outputDir("process");
    QStringList arguments{QStringLiteral("compile"), QStringLiteral("-o"), out};
    arguments += c.headers;
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(c.toolPath, arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            state.SkipWithError("oxerr compile failed");
    }
}

// ---- first answer ---------------------------------------------------------

quint32 firstAnswerModule()
{
    const Catalogue& c = catalogue();
    return c.moduleCodes.at(c.moduleCodes.size() / 2);
}

// Times one getErrorText of a fresh database per iteration, after as many
// untimed questions of the same code; releasing the database is not timed.
void timeFreshDatabase(benchmark::State& state, long code, int earlierQuestions)
{
    for (auto _ : state) {
        auto db = std::make_unique<OxErrDataBase>();
        for (int i = 0; i < earlierQuestions; ++i)
            db->getErrorText(code);
        const auto start = std::chrono::steady_clock::now();
        const QString text = db->getErrorText(code);
        const auto end = std::chrono::steady_clock::now();
        if (text.isNull())
            state.SkipWithError("no answer");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        db.reset();
    }
}

void firstAnswerOurs(benchmark::State& state)
{
    timeFreshDatabase(state, catalogue().firstAnswerCode, 0);
}

void firstAnswerFloor(benchmark::State& state)
{
    const QString path =
        QDir(baseDir()).filePath(OxErrCompiledFormat::fileName(firstAnswerModule()));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readAllBytes(path));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// A payload sink that keeps nothing: the decoder's checks alone, entries
// only walked, as a question's load walks them.
struct ValidatingSink
{
    static constexpr bool OnlyValidatesEntries = true;
    bool module(const OxErrPayloadString&, quint32, const OxErrPayloadString&,
                const OxErrPayloadString&, quint32)
    {
        return true;
    }
    bool subModule(quint32, const OxErrPayloadString&, const OxErrPayloadString&, quint32, quint32,
                   qsizetype)
    {
        return true;
    }
    void endSubModule() {}
    bool finish(const OxErrPayloadString&) { return true; }
};

// What any sound first answer must do for the module, and nothing else:
// find it through the location search, read the found file as the floor
// does, and validate the whole payload before using any of it.
void firstAnswerBound(benchmark::State& state)
{
    const QString name = OxErrCompiledFormat::fileBaseName(firstAnswerModule());
    const OxHmiFileAccessQt access;
    const QString location = QStringLiteral("base");
    // The payload follows the container header: magic, three numbers, the
    // identification's length and bytes.
    qsizetype payloadOffset = 0;
    {
        QString path;
        QFile file;
        QByteArray bytes;
        if (access.searchFile(name, location, path) >= 0) {
            file.setFileName(path);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        if (bytes.size() < 24) {
            state.SkipWithError("module file not found");
            return;
        }
        payloadOffset = 24 + qFromBigEndian<quint32>(bytes.constData() + 20);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QString path;
        bool valid = false;
        if (access.searchFile(name, location, path) >= 0) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                ValidatingSink sink;
                valid = bytes.size() >= payloadOffset &&
                        oxErrDecodePayload(bytes.constData() + payloadOffset,
                                           bytes.size() - payloadOffset, sink);
            }
        }
        const auto end = std::chrono::steady_clock::now();
        if (!valid)
            state.SkipWithError("payload not found or refused");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// The records of the module built from strings already in memory, in the
// order a stream delivers them: one heap block per string and per map node,
// which the record types require of any reader. Together with the floor this
// bounds what reading a module can cost.
OxErrModule buildModule(const OxErrModule& source)
{
    auto copy = [](const QString& s) {
        return s.isNull() ? QString() : QString(s.constData(), s.size());
    };
    OxErrModule module;
    module.moduleName = copy(source.moduleName);
    module.moduleCode = source.moduleCode;
    module.textContext = copy(source.textContext);
    module.textFile = copy(source.textFile);
    module.headerBaseName = copy(source.headerBaseName);
    for (auto sub = source.subModules.cend(); sub != source.subModules.cbegin();) {
        --sub;
        OxErrSubModule subModule;
        subModule.name = copy(sub->name);
        subModule.symbol = copy(sub->symbol);
        subModule.code = sub->code;
        for (auto entry = sub->errorCodes.cend(); entry != sub->errorCodes.cbegin();) {
            --entry;
            OxErrSymbolText text(copy(entry->symbol), copy(entry->text));
            text.code = entry->code;
            subModule.errorCodes.insert(entry.key(), text);
        }
        module.subModules.insert(sub.key(), subModule);
    }
    return module;
}

void firstAnswerRecords(benchmark::State& state)
{
    const QString path =
        QDir(baseDir()).filePath(OxErrCompiledFormat::fileName(firstAnswerModule()));
    OxErrHeaderFileParser converter;
    QString message;
    if (!converter.parseBinaryFile(path, message))
        state.SkipWithError("parseBinaryFile failed");
    const OxErrModule& source = OxErrParserAccess::module(converter);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<OxErrModule> built = std::make_unique<OxErrModule>(buildModule(source));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        built.reset();
    }
}

// ---- cached lookup --------------------------------------------------------

OxErrDataBase& cachedDataBase()
{
    static OxErrDataBase db;
    static bool loaded = false;
    if (!loaded) {
        for (quint32 module : qAsConst(catalogue().moduleCodes))
            db.getModuleName(static_cast<long>(module));
        loaded = true;
    }
    return db;
}

template <QString (OxErrDataBase::*Query)(long), bool Skewed = false>
void lookupOurs(benchmark::State& state)
{
    const std::vector<long>& codes = Skewed ? catalogue().skewedCodes : catalogue().codes;
    OxErrDataBase& db = cachedDataBase();
    unsigned long long allocations = 0;
    for (auto _ : state) {
        const unsigned long long before = OxErrBench::allocationCount();
        long long answered = 0;
        for (long code : codes)
            answered += (db.*Query)(code).size();
        allocations += OxErrBench::allocationCount() - before;
        benchmark::DoNotOptimize(answered);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(codes.size()));
    state.counters["allocs_per_code"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * codes.size());
}

template <bool Spread, bool Skewed = false> void lookupFloor(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    const QHash<quint32, QString>& texts = Spread ? c.floorTexts : c.plainTexts;
    const std::vector<long>& codes = Skewed ? c.skewedCodes : c.codes;
    unsigned long long allocations = 0;
    for (auto _ : state) {
        const unsigned long long before = OxErrBench::allocationCount();
        long long answered = 0;
        for (long code : codes) {
            const quint32 bits = static_cast<quint32>(code);
            answered += texts.value(Spread ? spread(bits) : bits).size();
        }
        allocations += OxErrBench::allocationCount() - before;
        benchmark::DoNotOptimize(answered);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(codes.size()));
    state.counters["allocs_per_code"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * codes.size());
}

// The floor's look-up, with each answer built from 8-bit bytes as a compact
// store must build it (one allocation and a widening copy): what a cached
// answer costs at least when the cache holds no QString of it.
template <bool Skewed> void lookupBuiltFloor(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    const std::vector<long>& codes = Skewed ? c.skewedCodes : c.codes;
    const char* bytes = c.builtTexts.constData();
    for (auto _ : state) {
        long long answered = 0;
        for (long code : codes) {
            const auto it = c.builtFloor.constFind(spread(static_cast<quint32>(code)));
            const QString text =
                it == c.builtFloor.cend()
                    ? QString()
                    : QString::fromLatin1(bytes + (*it >> 32), int(*it & 0xFFFFFFFFu));
            answered += text.size();
        }
        benchmark::DoNotOptimize(answered);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(codes.size()));
}

// ---- index ----------------------------------------------------------------

// Two modules of IndexCodes entries spread over sub-modules 1 to 1023: one
// whose codes all land in a few slots of a fixed multiplicative hash (code
// times 0x9E3779B1, high bits), one of random codes of the same module.
constexpr int IndexCodes = 65536;
constexpr quint32 CrowdedModule = 0x7F000000u;
constexpr quint32 RandomModule = 0x7F100000u;

std::vector<quint32> indexCodes(quint32 module, bool crowded)
{
    std::vector<quint32> codes;
    for (quint32 sub = 1; sub < 1024; ++sub) {
        for (quint32 number = 0; number < 0x400; ++number) {
            codes.push_back(module | (sub << 10) | number);
            codes.push_back(module | (sub << 10) | number | 0x80000000u);
        }
    }
    if (crowded) {
        std::nth_element(codes.begin(), codes.begin() + IndexCodes, codes.end(),
                         [](quint32 a, quint32 b) { return a * 0x9E3779B1u < b * 0x9E3779B1u; });
    } else {
        std::mt19937 random(20261226);
        std::shuffle(codes.begin(), codes.end(), random);
    }
    codes.resize(IndexCodes);
    std::sort(codes.begin(), codes.end(), [](quint32 a, quint32 b) {
        return (a & 0x000FFC00u) != (b & 0x000FFC00u) ? a < b
                                                      : (a & 0x800003FFu) < (b & 0x800003FFu);
    });
    return codes;
}

QByteArray indexHeader(quint32 module, const std::vector<quint32>& codes)
{
    QByteArray text = "//**ModuleCode:0x" + QByteArray::number(module, 16) +
                      "\n//**ModuleName:Index " + QByteArray::number(module, 16) +
                      "\n//**ErrBeginSubModules\n";
    QSet<quint32> subs;
    for (quint32 code : codes)
        subs.insert(code & 0x000FFC00u);
    QList<quint32> sorted = subs.values();
    std::sort(sorted.begin(), sorted.end());
    for (quint32 sub : qAsConst(sorted))
        text += "//**Name:Sub " + QByteArray::number(sub >> 10) + "\n#define SUB_" +
                QByteArray::number(sub >> 10) + " 0x" + QByteArray::number(sub, 16) + "\n";
    text += "//**ErrEndSubModules\n";
    quint32 open = 0xFFFFFFFFu;
    for (quint32 code : codes) {
        const quint32 sub = code & 0x000FFC00u;
        if (sub != open) {
            if (open != 0xFFFFFFFFu)
                text += "//**ErrEndErrorCodes\n";
            text += "//**ErrBeginErrorCodes:SUB_" + QByteArray::number(sub >> 10) + "\n";
            open = sub;
        }
        const QByteArray hex = QByteArray::number(code, 16);
        text += "//**Text:Index entry " + hex + "\n#define E_" + hex + " 0x" +
                QByteArray::number(code & 0x800003FFu, 16) + "\n";
    }
    text += "//**ErrEndErrorCodes\n";
    return text;
}

// Writes the two index catalogues into their own location; the first code
// of each.
QString indexLocation(quint32 firstCodes[2])
{
    static QString location;
    static quint32 first[2];
    if (location.isEmpty()) {
        const QString dir = catalogue().scratch->filePath(QStringLiteral("index"));
        QDir().mkpath(dir);
        const quint32 modules[2] = {CrowdedModule, RandomModule};
        for (int i = 0; i < 2; ++i) {
            const std::vector<quint32> codes = indexCodes(modules[i], i == 0);
            first[i] = codes.front();
            const QString header = QDir(dir).filePath(QStringLiteral("index%1_errors.h").arg(i));
            QFile file(header);
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.write(indexHeader(modules[i], codes));
            file.close();
            OxErrHeaderFileParser converter;
            QString message;
            if (!converter.parseHeaderFile(header, message) ||
                !converter.saveBinaryFile(
                    QDir(dir).filePath(OxErrCompiledFormat::fileName(modules[i])), message)) {
                std::fprintf(stderr, "oxerr_bench: %s\n", qPrintable(message));
                return QString();
            }
        }
        location = dir;
    }
    firstCodes[0] = first[0];
    firstCodes[1] = first[1];
    return location;
}

// A fresh database's second entry question of the module, which builds its
// code index (the first is answered by a binary search).
template <bool Crowded> void indexBuild(benchmark::State& state)
{
    quint32 first[2];
    const QString location = indexLocation(first);
    if (location.isEmpty()) {
        state.SkipWithError("the index catalogues could not be written");
        return;
    }
    useLocations(location);
    timeFreshDatabase(state, OxErrCodeOf(first[Crowded ? 0 : 1]), 1);
    useLocations(baseDir());
}

// ---- rescan ---------------------------------------------------------------

void rescanOurs(benchmark::State& state, const QString& directory)
{
    useLocations(directory);
    OxErrDataBase db;
    int modules = 0;
    for (auto _ : state)
        modules = db.queryErrorModules().size();
    useLocations(baseDir());
    state.counters["files"] = modules;
}

void rescanFloor(benchmark::State& state, int files)
{
    const Catalogue& c = catalogue();
    qint64 bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < files; ++i)
            bytes += readAllBytes(c.compiled.at(i));
    }
    state.counters["files"] = files;
    state.SetBytesProcessed(bytes);
}

// ---- memory ---------------------------------------------------------------

// Heap growth of a database that has loaded every module, and with
// LookUpAll after it has also answered every filed code and every code of
// the sample (a store that kept its answers would grow here).
template <bool LookUpAll> void memoryOurs(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    long long cacheBytes = 0;
    for (auto _ : state) {
        const long long before = OxErrBench::liveHeapBytes();
        auto db = std::make_unique<OxErrDataBase>();
        for (quint32 module : qAsConst(c.moduleCodes))
            db->getModuleName(static_cast<long>(module));
        if (LookUpAll) {
            long long answered = 0;
            for (auto it = c.plainTexts.cbegin(); it != c.plainTexts.cend(); ++it) {
                const long code = static_cast<long>(static_cast<qint32>(it.key()));
                answered += db->getErrorText(code).size() + db->getErrorSymbol(code).size() +
                            db->getSubModuleName(code).size();
            }
            for (long code : c.codes)
                answered += db->getErrorText(code).size();
            benchmark::DoNotOptimize(answered);
        }
        cacheBytes = OxErrBench::liveHeapBytes() - before;
        db.reset();
    }
    state.counters["cache_bytes"] = static_cast<double>(cacheBytes);
    state.counters["file_bytes"] = static_cast<double>(c.compiledBytes);
}

// The floor's design for the entries' answers: a QHash of ready QStrings per
// query (texts, symbols), each string a copy of its own, as a cache that
// hands out shared answers holds them (sub-module names, one per sub-module,
// are left out).
void memoryAnswerCache(benchmark::State& state)
{
    const Catalogue& c = catalogue();
    OxErrDataBase& db = cachedDataBase();
    long long cacheBytes = 0;
    const auto copy = [](const QString& s) {
        return s.isNull() ? QString() : QString(s.constData(), s.size());
    };
    for (auto _ : state) {
        std::vector<QString> answers;
        state.PauseTiming();
        for (auto it = c.plainTexts.cbegin(); it != c.plainTexts.cend(); ++it) {
            const long code = static_cast<long>(static_cast<qint32>(it.key()));
            answers.push_back(db.getErrorSymbol(code));
        }
        state.ResumeTiming();
        const long long before = OxErrBench::liveHeapBytes();
        auto cache = std::make_unique<QHash<quint32, QString>[]>(2);
        std::size_t next = 0;
        for (auto it = c.plainTexts.cbegin(); it != c.plainTexts.cend(); ++it) {
            cache[0].insert(it.key(), copy(it.value()));
            cache[1].insert(it.key(), copy(answers[next++]));
        }
        cacheBytes = OxErrBench::liveHeapBytes() - before;
        state.counters["answers"] = static_cast<double>(cache[0].size() + cache[1].size());
    }
    state.counters["cache_bytes"] = static_cast<double>(cacheBytes);
    state.counters["file_bytes"] = static_cast<double>(c.compiledBytes);
}

bool compileAll(const QString& dataDir)
{
    const QDir out(QDir(dataDir).filePath(QStringLiteral("base")));
    QDir().mkpath(out.path());
    for (const QString& path :
         filesIn(QDir(dataDir).filePath(QStringLiteral("headers")), QStringLiteral("*.h"))) {
        OxErrHeaderFileParser converter;
        QString message;
        const QString name = converter.outputFileBaseName(path);
        if (!converter.saveBinaryFile(out.filePath(name + OxErrCompiledFormat::fileSuffix()),
                                      message)) {
            std::fprintf(stderr, "oxerr_bench: %s\n", qPrintable(message));
            return false;
        }
    }
    return true;
}

void registerParse()
{
    benchmark::RegisterBenchmark("parse/ours", parseOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("parse/floor", parseFloor)->Unit(benchmark::kMillisecond);
}

void registerAll()
{
    const Catalogue& c = catalogue();
    registerParse();
    benchmark::RegisterBenchmark("compile/ours", compileOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("compile/floor", compileFloor)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (!c.toolPath.isEmpty()) {
        benchmark::RegisterBenchmark("compile_process/ours", compileProcess)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("first_answer/ours", firstAnswerOurs)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("first_answer/floor", firstAnswerFloor)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("first_answer/bound", firstAnswerBound)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("first_answer/records", firstAnswerRecords)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("lookup/getErrorText", lookupOurs<&OxErrDataBase::getErrorText>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup/getErrorSymbol",
                                 lookupOurs<&OxErrDataBase::getErrorSymbol>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup/getSubModuleName",
                                 lookupOurs<&OxErrDataBase::getSubModuleName>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup/floor", lookupFloor<true>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup/plain_qhash", lookupFloor<false>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup/built_floor", lookupBuiltFloor<false>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup_skewed/getErrorText",
                                 lookupOurs<&OxErrDataBase::getErrorText, true>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup_skewed/floor", lookupFloor<true, true>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup_skewed/built_floor", lookupBuiltFloor<true>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("index/crowded", indexBuild<true>)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("index/random", indexBuild<false>)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    OxErrPeers::Input peers = c.peers;
    peers.directory = QDir(c.dataDir).filePath(QStringLiteral("peers"));
    OxErrPeers::registerAll(peers);
    const int files = c.compiled.size();
    const struct
    {
        const char* name;
        QString directory;
        int files;
    } subsets[] = {{"all", baseDir(), files},
                   {"half", c.halfDir, qMax(1, files / 2)},
                   {"quarter", c.quarterDir, qMax(1, files / 4)}};
    for (const auto& subset : subsets) {
        const QString directory = subset.directory;
        const int count = subset.files;
        benchmark::RegisterBenchmark(
            (std::string("rescan/ours/") + subset.name).c_str(),
            [directory](benchmark::State& state) { rescanOurs(state, directory); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("rescan/floor/") + subset.name).c_str(),
            [count](benchmark::State& state) { rescanFloor(state, count); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("memory/ours", memoryOurs<false>)->Iterations(1);
    benchmark::RegisterBenchmark("memory/looked_up", memoryOurs<true>)->Iterations(1);
    benchmark::RegisterBenchmark("memory/answer_cache", memoryAnswerCache)->Iterations(1);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QString dataDir;
    QString toolPath;
    bool compileOnly = false;
    bool parseOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--data=")))
            dataDir = argument.mid(7);
        else if (argument.startsWith(QLatin1String("--tool=")))
            toolPath = argument.mid(7);
        else if (argument == QLatin1String("--compile"))
            compileOnly = true;
        else if (argument == QLatin1String("--parse-only"))
            parseOnly = true;
        else {
            std::fprintf(stderr,
                         "usage: oxerr_bench --data=DIR [--tool=OXERR] [--benchmark_...]\n");
            return 2;
        }
    }
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);
    if (compileOnly)
        return compileAll(dataDir) ? 0 : 1;
    if (dataDir.isEmpty() || !setUp(dataDir, toolPath, parseOnly))
        return 2;
    if (parseOnly)
        registerParse();
    else
        registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
