// The code index of a cached module against catalogues whose codes are
// chosen to crowd into a few of its slots. The store counts the slots it
// visits (building the index and answering); a catalogue must not make that
// count grow faster than its number of codes, and every answer must stay the
// one the sorted arrays give.
//
// The crowded catalogues take, of every code a module's sub-modules 1 to
// 1023 can file, the ones whose hash is smallest: with a fixed multiplicative
// hash (code times 0x9E3779B1, as the index once used) they fill one run of
// slots, and filing them cost a number of probes quadratic in their count.

#include "model/oxerrstream.h"
#include "oxerrtestcontainer.h"

#include "database/oxerrmodulestore.h"

#include <QtCore/QDataStream>
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr quint32 ModuleCode = 0x00300000u;
constexpr int Codes = 4096;

// Every code of the module outside its global sub-module: sub-module keys
// 1 to 1023, error keys 0 to 0x3FF with and without bit 31.
std::vector<quint32> candidateCodes()
{
    std::vector<quint32> codes;
    codes.reserve(1023u * 2048u);
    for (quint32 sub = 1; sub < 1024; ++sub) {
        for (quint32 number = 0; number < 0x400; ++number) {
            codes.push_back(ModuleCode | (sub << 10) | number);
            codes.push_back(ModuleCode | (sub << 10) | number | 0x80000000u);
        }
    }
    return codes;
}

// The count codes of the candidates that rank lowest by the given hash.
std::vector<quint32> lowestBy(const std::function<quint32(quint32)>& hash)
{
    std::vector<quint32> codes = candidateCodes();
    std::nth_element(codes.begin(), codes.begin() + Codes, codes.end(),
                     [&hash](quint32 a, quint32 b) { return hash(a) < hash(b); });
    codes.resize(Codes);
    return codes;
}

std::vector<quint32> randomCodes()
{
    std::vector<quint32> codes = candidateCodes();
    QRandomGenerator random(20261226);
    std::shuffle(codes.begin(), codes.end(), random);
    codes.resize(Codes);
    return codes;
}

QString textOf(quint32 code)
{
    return QStringLiteral("text %1").arg(code, 8, 16, QLatin1Char('0'));
}

QByteArray payloadOf(const std::vector<quint32>& codes)
{
    OxErrModule module;
    module.moduleName = QStringLiteral("Crowded");
    module.moduleCode = int(ModuleCode);
    for (quint32 code : codes) {
        const quint32 subKey = code & 0x000FFC00u;
        OxErrSubModule& subModule = module.subModules[subKey];
        subModule.name = QStringLiteral("sub %1").arg(subKey);
        subModule.code = int(ModuleCode | subKey);
        OxErrSymbolText entry(QStringLiteral("E_%1").arg(code, 8, 16, QLatin1Char('0')),
                              textOf(code));
        entry.code = int(code);
        subModule.errorCodes.insert(code & 0x800003FFu, entry);
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    OxErrTest::setUpPayloadStream(stream);
    stream << module;
    return bytes;
}

struct Cost
{
    quint64 probes = 0;
    bool givenUp = false;
};

// Loads the catalogue, asks every code twice (the second round answers from
// the code index, or from the arrays once it is given up) and checks every
// answer; the slots the store visited on the way.
Cost askEveryCode(const std::vector<quint32>& codes)
{
    OxErrModuleStore store;
    if (!store.load(payloadOf(codes))) {
        QTest::qFail("the catalogue does not load", __FILE__, __LINE__);
        return {};
    }
    for (int round = 0; round < 2; ++round) {
        for (quint32 code : codes) {
            const OxErrModuleStore::Found found = store.findEntry(code);
            if (store.stringAt(found.text) != textOf(code)) {
                QTest::qFail(qPrintable(QStringLiteral("code 0x%1 answers \"%2\"")
                                            .arg(code, 8, 16, QLatin1Char('0'))
                                            .arg(store.stringAt(found.text))),
                             __FILE__, __LINE__);
                return {};
            }
        }
    }
    return Cost{store.probes(), store.indexGivenUp()};
}

} // namespace

class TestDatabaseProbes : public QObject
{
    Q_OBJECT

private slots:
    void crowdedCodes_data()
    {
        QTest::addColumn<int>("crowding");
        QTest::newRow("crowded under a fixed multiplier") << 0;
        QTest::newRow("crowded under this process's hash") << 1;
    }

    // A catalogue that crowds the fixed hash costs the seeded index what
    // random codes cost. One that crowds the seeded hash itself (which a file
    // cannot do without knowing the process's seed) makes the build give up
    // within its budget, and the arrays answer right.
    void crowdedCodes()
    {
        QFETCH(int, crowding);
        const Cost random = askEveryCode(randomCodes());
        QVERIFY(!random.givenUp);
        const std::vector<quint32> codes =
            crowding == 0 ? lowestBy([](quint32 code) { return code * 0x9E3779B1u; })
                          : lowestBy(&OxErrModuleStore::hashOf);
        const Cost crowded = askEveryCode(codes);
        if (QTest::currentTestFailed())
            return;
        if (crowding == 0) {
            QVERIFY(!crowded.givenUp);
            QVERIFY2(crowded.probes <= 2 * random.probes,
                     qPrintable(QStringLiteral("%1 probes against %2 for random codes")
                                    .arg(crowded.probes)
                                    .arg(random.probes)));
        } else {
            QVERIFY(crowded.givenUp);
            // The budget of the build (eight slots a code) and the one
            // filing that crossed it (at most every code).
            QVERIFY2(crowded.probes <= 9u * Codes + 64u,
                     qPrintable(QStringLiteral("%1 probes").arg(crowded.probes)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseProbes)
#include "tst_databaseprobes.moc"
