// getErrorText and getErrorSymbol answer from hashed indexes that the module
// cache builds from each cached module. Generated catalogues with awkward
// keys are installed, and every answer is compared with a plain search of the
// records as they were read:
//   module   = cache[code & 0x7FF00000], read on demand from the file named
//              after the masked code when it is not cached;
//   own      = subModules.constFind(code & 0x000FFC00);
//   key      = the whole code for 0x85000020-0x850000FF and
//              0x81820001-0x81820020, else code & 0x800003FF;
//   entry    = own.errorCodes.constFind(key), else
//              subModules.constFind(0).errorCodes.constFind(code & 0x800003FF).
// Maps holding a key twice are written with the stream operators directly, so
// that constFind has to find the first of equal keys.

#include "databasefixture.h"

#include "compiled/oxerrcompiledformat.h"
#include "model/oxerrstream.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <QtTest/QtTest>

#include <iterator>
#include <set>
#include <vector>

using namespace DatabaseFixture;

namespace {

// The two modules whose codes have whole-code keys.
const quint32 WholeCodeModuleA = 0x05000000u; // 0x85000020-0x850000FF, sub-module 0
const quint32 WholeCodeModuleB = 0x01800000u; // 0x81820001-0x81820020, sub-module 0x20000

// Codes on both sides of the edges of the two whole-code ranges.
const quint32 RangeEdges[] = {0x8500001Fu, 0x85000020u, 0x85000021u, 0x850000FEu,
                              0x850000FFu, 0x85000100u, 0x81820000u, 0x81820001u,
                              0x81820002u, 0x8182001Fu, 0x81820020u, 0x81820021u};

// A string for a failure message that shows whether it is null.
QString shown(const QString& text)
{
    return text.isNull() ? QStringLiteral("(null)") : QLatin1Char('"') + text + QLatin1Char('"');
}

void insertEntry(OxErrSymbolTextMap& map, quint32 key, const OxErrSymbolText& entry)
{
    // A key filed twice keeps both entries, as a damaged file may hold them.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    map.insertMulti(key, entry);
    QT_WARNING_POP
}

void insertSubModule(OxErrSubModuleMap& map, quint32 key, const OxErrSubModule& subModule)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    map.insertMulti(key, subModule);
    QT_WARNING_POP
}

bool inFirstRange(quint32 code)
{
    return code >= 0x85000020u && code <= 0x850000FFu;
}

bool inSecondRange(quint32 code)
{
    return code >= 0x81820001u && code <= 0x81820020u;
}

// How the reference found an answer; each kind must occur in every data row,
// so that the generated catalogues keep exercising every path.
enum Kind
{
    NoModule,
    NoEntry,
    Own,
    OwnFirstRange,
    OwnSecondRange,
    Global,
    GlobalOfFirstRange,
    GlobalOfSecondRange,
    FirstOfEqualEntryKeys,
    FirstOfEqualSubModuleKeys,
    KindCount
};

const char* const KindNames[KindCount] = {"no module",
                                          "no entry",
                                          "own sub-module",
                                          "own sub-module by a whole code of 0x85000020-0x850000FF",
                                          "own sub-module by a whole code of 0x81820001-0x81820020",
                                          "global sub-module",
                                          "global sub-module for a code of 0x85000020-0x850000FF",
                                          "global sub-module for a code of 0x81820001-0x81820020",
                                          "first of equal entry keys",
                                          "first of equal sub-module keys"};

// The database's cache as the rules describe it: files are read on demand
// under the masked code; a rescan files each record under its recorded code.
class ReferenceCache
{
public:
    /// Records as read back from the files named after a module code.
    QMap<quint32, OxErrModule> byFileName;
    QMap<quint32, OxErrModule> cached;

    const OxErrModule* module(quint32 code)
    {
        const quint32 moduleCode = code & 0x7FF00000u;
        const auto it = cached.constFind(moduleCode);
        if (it != cached.constEnd())
            return &*it;
        const auto file = byFileName.constFind(moduleCode);
        if (file == byFileName.constEnd())
            return nullptr;
        return &*cached.insert(moduleCode, *file);
    }

    const OxErrSymbolText* entry(quint32 code, int* kinds)
    {
        const OxErrModule* found = module(code);
        if (!found) {
            ++kinds[NoModule];
            return nullptr;
        }
        const bool whole = inFirstRange(code) || inSecondRange(code);
        const quint32 key = whole ? code : (code & 0x800003FFu);
        const auto& subModules = found->subModules;
        const auto own = subModules.constFind(code & 0x000FFC00u);
        if (own != subModules.constEnd()) {
            const auto it = own->errorCodes.constFind(key);
            if (it != own->errorCodes.constEnd()) {
                ++kinds[inFirstRange(code)    ? OwnFirstRange
                        : inSecondRange(code) ? OwnSecondRange
                                              : Own];
                countFirsts(subModules, own, own->errorCodes, it, kinds);
                return &*it;
            }
        }
        const auto global = subModules.constFind(0);
        if (global != subModules.constEnd()) {
            const auto it = global->errorCodes.constFind(code & 0x800003FFu);
            if (it != global->errorCodes.constEnd()) {
                ++kinds[inFirstRange(code)    ? GlobalOfFirstRange
                        : inSecondRange(code) ? GlobalOfSecondRange
                                              : Global];
                countFirsts(subModules, global, global->errorCodes, it, kinds);
                return &*it;
            }
        }
        ++kinds[NoEntry];
        return nullptr;
    }

private:
    static void countFirsts(const OxErrSubModuleMap& subModules,
                            OxErrSubModuleMap::const_iterator subModule,
                            const OxErrSymbolTextMap& entries,
                            OxErrSymbolTextMap::const_iterator entry, int* kinds)
    {
        const auto nextEntry = std::next(entry);
        if (nextEntry != entries.constEnd() && nextEntry.key() == entry.key())
            ++kinds[FirstOfEqualEntryKeys];
        const auto nextSubModule = std::next(subModule);
        if (nextSubModule != subModules.constEnd() && nextSubModule.key() == subModule.key())
            ++kinds[FirstOfEqualSubModuleKeys];
    }
};

// One generated catalogue file.
struct Catalogue
{
    QString fileName;
    bool inAppl = false;
    /// The module code the keys were made for (the file's name, where the
    /// file is named after one).
    quint32 moduleCode = 0;
    OxErrModule module;
};

class Generator
{
public:
    explicit Generator(quint32 seed) : m_random(seed) {}

    quint32 bounded(quint32 bound) { return m_random.bounded(bound); }
    quint32 any() { return m_random.generate(); }
    bool chance(int percent) { return int(bounded(100)) < percent; }

    OxErrModule module(quint32 moduleCode, quint32 recordedCode)
    {
        OxErrModule module;
        module.moduleName =
            QStringLiteral("Module %1 #%2").arg(OxErrTest::paddedHex(moduleCode)).arg(++m_serial);
        module.moduleCode = int(recordedCode);
        module.headerBaseName = QStringLiteral("module_errors");

        QList<quint32> keys;
        const bool wholeCodeModule =
            moduleCode == WholeCodeModuleA || moduleCode == WholeCodeModuleB;
        if (wholeCodeModule || chance(90))
            keys.append(0);
        if (moduleCode == WholeCodeModuleB || chance(40))
            keys.append(0x20000u);
        for (int i = 3 + int(bounded(5)); i > 0; --i)
            keys.append(any() & 0x000FFC00u);
        // Keys with bits outside the sub-module field are never asked for.
        keys.append((any() & 0x000FFC00u) | (1 + bounded(0x3FF)));
        keys.append(0x80000000u | (any() & 0x000FFC00u));
        keys.append(0x00100000u | keys.last());
        // A key filed twice, each time with other entries.
        for (int i = 1 + int(bounded(2)); i > 0; --i)
            keys.append(keys.at(int(bounded(quint32(keys.size())))));

        for (quint32 key : qAsConst(keys))
            insertSubModule(module.subModules, key, subModule(moduleCode, key));
        return module;
    }

private:
    OxErrSubModule subModule(quint32 moduleCode, quint32 key)
    {
        OxErrSubModule subModule;
        subModule.name = QStringLiteral("sub %1").arg(++m_serial);
        subModule.symbol = QStringLiteral("SUB_%1").arg(m_serial);
        subModule.code = int(chance(80) ? key : any());
        QList<quint32> keys;
        // The global sub-module of a whole-code module answers some codes of
        // its range by their masked keys.
        if (key == 0 && moduleCode == WholeCodeModuleA)
            keys << (0x80000020u + bounded(0xE0)) << (0x80000020u + bounded(0xE0));
        if (key == 0 && moduleCode == WholeCodeModuleB)
            keys << (0x80000001u + bounded(0x20)) << (0x80000001u + bounded(0x20));
        for (int i = 5 + int(bounded(36)); i > 0; --i)
            keys.append(entryKey(moduleCode, key, keys));
        for (quint32 entryKey : qAsConst(keys))
            insertEntry(subModule.errorCodes, entryKey, entry(entryKey));
        return subModule;
    }

    quint32 entryKey(quint32 moduleCode, quint32 subModuleKey, const QList<quint32>& keys)
    {
        switch (bounded(11)) {
        case 0:
        case 1:
        case 2:
            return bounded(0x400);
        case 3:
            // Bit 31, often among the masked keys of the whole-code ranges.
            return 0x80000000u | bounded(chance(30) ? 0x21 : chance(50) ? 0x100 : 0x400);
        case 4:
            return 0x85000020u + bounded(0xE0);
        case 5:
            return 0x81820001u + bounded(0x20);
        case 6:
            return RangeEdges[bounded(sizeof RangeEdges / sizeof RangeEdges[0])];
        case 7:
            return any();
        case 8:
            // A whole code of this sub-module filed as a key.
            return moduleCode | (subModuleKey & 0x000FFC00u) | (any() & 0x800003FFu);
        default:
            return keys.isEmpty() ? bounded(0x400) : keys.at(int(bounded(quint32(keys.size()))));
        }
    }

    // A string of one of the lengths where the store's length field takes
    // one more byte (64, 8,192 characters), or of characters beyond
    // Latin-1, which the store keeps as UTF-16.
    QString unusualString(const QString& base)
    {
        static const int lengths[] = {63, 64, 8191, 8192, 8193};
        if (chance(50))
            return base + QStringLiteral(" \u0394\u20ac");
        const int length = lengths[bounded(sizeof lengths / sizeof *lengths)];
        QString text = base.leftJustified(length, QLatin1Char('.'), true);
        if (chance(50))
            text[length - 1] = QChar(0x20ac);
        return text;
    }

    OxErrSymbolText entry(quint32 key)
    {
        ++m_serial;
        OxErrSymbolText entry;
        const quint32 textKind = bounded(10);
        if (textKind == 1)
            entry.text = QStringLiteral("");
        else if (textKind != 0)
            entry.text =
                QStringLiteral("text %1 of %2").arg(m_serial).arg(OxErrTest::paddedHex(key));
        if (textKind > 1 && chance(4))
            entry.text = unusualString(entry.text);
        if (chance(90))
            entry.symbol = QStringLiteral("ERR_%1").arg(m_serial);
        if (!entry.symbol.isNull() && chance(2))
            entry.symbol = unusualString(entry.symbol);
        entry.code = int(chance(70) ? key : any());
        return entry;
    }

    QRandomGenerator m_random;
    int m_serial = 0;
};

QByteArray payloadOf(const OxErrModule& module)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    setUpPayloadStream(stream);
    stream << module;
    return bytes;
}

OxErrModule decoded(const QByteArray& payload)
{
    QDataStream stream(payload);
    setUpPayloadStream(stream);
    OxErrModule module;
    stream >> module;
    return module;
}

int entryCount(const OxErrModule& module)
{
    int count = 0;
    for (const OxErrSubModule& subModule : module.subModules)
        count += subModule.errorCodes.size();
    return count;
}

// The codes asked about for one module: every filed key combined with the
// module code and every sub-module key, the keys as codes of their own, the
// edges of the whole-code ranges, and random codes.
std::vector<quint32> codesOf(quint32 moduleCode, const QList<const OxErrModule*>& modules,
                             Generator& generator)
{
    // Ordered sets, so that the codes are asked in the same order every run.
    std::set<quint32> subModuleKeys{0, 0x20000u, generator.any() & 0x000FFC00u};
    std::set<quint32> keys;
    for (const OxErrModule* module : modules) {
        for (auto sub = module->subModules.constBegin(); sub != module->subModules.constEnd();
             ++sub) {
            subModuleKeys.insert(sub.key() & 0x000FFC00u);
            for (auto it = sub->errorCodes.constBegin(); it != sub->errorCodes.constEnd(); ++it)
                keys.insert(it.key());
        }
    }
    for (quint32 edge : RangeEdges)
        keys.insert(edge);

    std::vector<quint32> codes;
    QSet<quint32> seen;
    const auto add = [&](quint32 code) {
        if (!seen.contains(code)) {
            seen.insert(code);
            codes.push_back(code);
        }
    };
    for (quint32 key : keys) {
        add(key);
        add(key & 0x7FFFFFFFu);
        add(moduleCode | key);
        add((key & ~0x7FF00000u) | moduleCode);
        for (quint32 subModuleKey : subModuleKeys)
            add(moduleCode | subModuleKey | (key & 0x800003FFu));
    }
    for (int i = 0; i < 300; ++i)
        add(moduleCode | (generator.any() & ~0x7FF00000u));
    return codes;
}

} // namespace

class TestDatabaseIndex : public QObject
{
    Q_OBJECT

private slots:
    void answersMatchRecords_data();
    void answersMatchRecords();
};

void TestDatabaseIndex::answersMatchRecords_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("moduleCount");

    QTest::newRow("few modules") << 0x1de0c0deu << 4;
    QTest::newRow("some modules") << 0x5eedba5eu << 10;
    QTest::newRow("more modules") << 0xc0ffee11u << 16;
}

void TestDatabaseIndex::answersMatchRecords()
{
    QFETCH(quint32, seed);
    QFETCH(int, moduleCount);

    Installation installed;
    QVERIFY(installed.create());
    const QString& base = installed.base;
    const QString& appl = installed.appl;
    setLocations(base, appl);

    Generator generator(seed);

    // Module codes of the files, the two whole-code modules always among them.
    QList<quint32> fileCodes{WholeCodeModuleA, WholeCodeModuleB};
    if (generator.chance(50))
        fileCodes.append(0);
    if (generator.chance(50))
        fileCodes.append(0x7FF00000u);
    while (fileCodes.size() < moduleCount + 2) {
        const quint32 code = generator.any() & 0x7FF00000u;
        if (!fileCodes.contains(code))
            fileCodes.append(code);
    }
    // Every recorded module code is used once, so that the order in which a
    // rescan reads the files does not decide which record wins.
    QSet<quint32> recorded;
    const auto freshModuleCode = [&]() {
        for (;;) {
            const quint32 code = generator.any() & 0x7FF00000u;
            if (!fileCodes.contains(code) && !recorded.contains(code))
                return code;
        }
    };

    QList<Catalogue> catalogues;
    for (quint32 fileCode : qAsConst(fileCodes)) {
        quint32 recordedCode = fileCode;
        if (fileCode != WholeCodeModuleA && fileCode != WholeCodeModuleB) {
            switch (generator.bounded(6)) {
            case 0:
                // Another module than the name says.
                recordedCode = freshModuleCode();
                break;
            case 1:
                // Bits outside the module field: filed under a key never asked for.
                recordedCode = fileCode | (generator.chance(50) ? 0x80000000u
                                                                : 1 + generator.bounded(0xFFFFF));
                break;
            default:
                break;
            }
        }
        recorded.insert(recordedCode);
        Catalogue catalogue;
        catalogue.fileName = OxErrCompiledFormat::fileName(fileCode);
        catalogue.inAppl = generator.chance(30);
        catalogue.moduleCode = fileCode;
        catalogue.module = generator.module(fileCode, recordedCode);
        catalogues.append(catalogue);
    }
    // Two files that record each other's module code.
    catalogues[2].module.moduleCode = int(catalogues[3].moduleCode);
    catalogues[3].module.moduleCode = int(catalogues[2].moduleCode);
    // Files not named after a module, found by a rescan only.
    for (int i = 0; i < 2; ++i) {
        const quint32 code = freshModuleCode();
        recorded.insert(code);
        Catalogue catalogue;
        catalogue.fileName = QStringLiteral("extra%1.err").arg(i);
        catalogue.inAppl = i == 1;
        catalogue.moduleCode = code;
        catalogue.module = generator.module(code, code);
        catalogues.append(catalogue);
    }

    ReferenceCache reference;
    QMap<quint32, OxErrModule> byRecordedCode;
    OxErrMap expectedModules;
    QMap<quint32, QList<const OxErrModule*>> modulesByCode;
    for (const Catalogue& catalogue : qAsConst(catalogues)) {
        const QByteArray payload = payloadOf(catalogue.module);
        const QString path =
            (catalogue.inAppl ? appl : base) + QLatin1Char('/') + catalogue.fileName;
        QVERIFY(writeContainer(path, OxErrCompiledFormat::FileType,
                               OxErrCompiledFormat::MajorVersion, OxErrCompiledFormat::MinorVersion,
                               payload));
        // The answers must come from the records as they are read back, with
        // every key that was filed twice.
        const OxErrModule read = decoded(payload);
        QCOMPARE(read.subModules.size(), catalogue.module.subModules.size());
        QCOMPARE(entryCount(read), entryCount(catalogue.module));
        if (catalogue.fileName.startsWith(QLatin1String("0x")))
            reference.byFileName.insert(catalogue.moduleCode, read);
        const quint32 recordedCode = quint32(read.moduleCode);
        byRecordedCode.insert(recordedCode, read);
        expectedModules.insert(long(qint32(recordedCode)), read.moduleName);
    }
    // The codes asked about, per module code: the files named after it and
    // the records filed under it by a rescan supply the keys.
    for (auto it = reference.byFileName.constBegin(); it != reference.byFileName.constEnd(); ++it)
        modulesByCode[it.key()].append(&*it);
    for (auto it = byRecordedCode.constBegin(); it != byRecordedCode.constEnd(); ++it)
        modulesByCode[it.key() & 0x7FF00000u].append(&*it);
    modulesByCode[freshModuleCode()];
    std::vector<quint32> codes;
    for (auto it = modulesByCode.constBegin(); it != modulesByCode.constEnd(); ++it) {
        const std::vector<quint32> own = codesOf(it.key(), *it, generator);
        codes.insert(codes.end(), own.begin(), own.end());
    }

    OxErrDataBase database;
    const auto compareAll = [&](const char* phase) {
        int kinds[KindCount] = {};
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const quint32 code = codes[i];
            const OxErrSymbolText* entry = reference.entry(code, kinds);
            const QString expectedText = entry ? entry->text : QString();
            const QString expectedSymbol = entry ? entry->symbol : QString();
            // Half of the codes are passed sign-extended, half as the
            // unsigned 32-bit value: only the low 32 bits count.
            const long asked = i % 2 ? long(qint32(code)) : long(code);
            const QString text = database.getErrorText(asked);
            const QString symbol = database.getErrorSymbol(asked);
            if (text != expectedText || text.isNull() != expectedText.isNull() ||
                symbol != expectedSymbol || symbol.isNull() != expectedSymbol.isNull()) {
                return QStringLiteral("%1, code %2: text %3, symbol %4; expected text %5, "
                                      "symbol %6")
                    .arg(QLatin1String(phase), OxErrTest::paddedHex(code), shown(text),
                         shown(symbol), shown(expectedText), shown(expectedSymbol));
            }
        }
        for (int kind = 0; kind < KindCount; ++kind) {
            if (kinds[kind] == 0)
                return QStringLiteral("%1: no code answered by %2")
                    .arg(QLatin1String(phase), QLatin1String(KindNames[kind]));
        }
        return QString();
    };

    const QString onDemand = compareAll("on demand");
    QVERIFY2(onDemand.isEmpty(), qPrintable(onDemand));

    QCOMPARE(mapLines(database.queryErrorModules()), mapLines(expectedModules));
    reference.cached = byRecordedCode;
    const QString afterRescan = compareAll("after rescan");
    QVERIFY2(afterRescan.isEmpty(), qPrintable(afterRescan));
}

QTEST_APPLESS_MAIN(TestDatabaseIndex)
#include "tst_databaseindex.moc"
