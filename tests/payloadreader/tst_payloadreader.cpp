// Differential test of the payload reader: every payload is decoded by the
// stream operators (the reference), by the hand-written reader and into the
// database's compact store. Where the operators end without an error, the
// reader's record must equal theirs in every field and the store must hold
// the same maps in the same order; every other payload must be refused by
// both. Payloads: the committed fuzz corpus, the examples compiled, and
// generated catalogues with keys filed twice, null and empty strings and
// characters beyond Latin-1, each also cut short and damaged byte by byte.

#include "oxerrpayloaddifference.h"
#include "oxerrtestfiles.h"

#include "compiled/oxerrcompiledlimits.h"
#include "compiled/oxerrcompiledreader.h"
#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <algorithm>

using namespace OxErrTest;

namespace {

QDataStream& payloadStream(QDataStream& stream)
{
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setVersion(QDataStream::Qt_4_8);
    return stream;
}

QByteArray encoded(const OxErrModule& module)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    payloadStream(stream) << module;
    return bytes;
}

// The module's encoding with every map's entries in a random order instead
// of from the largest key down: the reader must file them as the operators
// do, whatever the order.
QByteArray shuffled(const OxErrModule& module, QRandomGenerator& random)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    payloadStream(stream);
    stream << module.moduleName << qint32(module.moduleCode) << module.textContext
           << module.textFile;
    QList<QPair<quint32, OxErrSubModule>> subModules;
    for (auto it = module.subModules.cbegin(); it != module.subModules.cend(); ++it)
        subModules.append({it.key(), it.value()});
    std::shuffle(subModules.begin(), subModules.end(), random);
    stream << quint32(subModules.size());
    for (const auto& sub : qAsConst(subModules)) {
        stream << sub.first << sub.second.name << sub.second.symbol << qint32(sub.second.code);
        QList<QPair<quint32, OxErrSymbolText>> entries;
        for (auto it = sub.second.errorCodes.cbegin(); it != sub.second.errorCodes.cend(); ++it)
            entries.append({it.key(), it.value()});
        std::shuffle(entries.begin(), entries.end(), random);
        stream << quint32(entries.size());
        for (const auto& entry : qAsConst(entries))
            stream << entry.first << entry.second;
    }
    stream << module.headerBaseName;
    return bytes;
}

class Generator
{
public:
    explicit Generator(quint32 seed) : m_random(seed) {}

    QRandomGenerator& random() { return m_random; }

    OxErrModule module()
    {
        OxErrModule module;
        module.moduleName = string();
        module.moduleCode = int(m_random.generate());
        module.textContext = string();
        module.textFile = string();
        module.headerBaseName = string();
        const QList<quint32> subKeys = keys(0x000FFC00u);
        for (int i = int(m_random.bounded(7)); i > 0; --i) {
            OxErrSubModule subModule;
            subModule.name = string();
            subModule.symbol = string();
            subModule.code = int(m_random.generate());
            const QList<quint32> entryKeys = keys(0x800003FFu);
            for (int j = int(m_random.bounded(20)); j > 0; --j) {
                OxErrSymbolText entry(string(), string());
                entry.code = int(m_random.generate());
                fileAnother(subModule.errorCodes, pick(entryKeys), entry);
            }
            fileAnother(module.subModules, pick(subKeys), subModule);
        }
        return module;
    }

private:
    // A few keys to pick from, so that some are filed twice.
    QList<quint32> keys(quint32 mask)
    {
        QList<quint32> result{0};
        for (int i = 0; i < 6; ++i)
            result.append(m_random.bounded(4) == 0 ? m_random.generate()
                                                   : m_random.generate() & mask);
        return result;
    }

    quint32 pick(const QList<quint32>& from) { return from.at(int(m_random.bounded(from.size()))); }

    template <typename Map, typename T> static void fileAnother(Map& map, quint32 key, const T& v)
    {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        map.insertMulti(key, v);
        QT_WARNING_POP
    }

    // Null, empty, ASCII, Latin-1 beyond ASCII, beyond Latin-1, and now and
    // then long enough for a length of two or three bytes in the store.
    QString string()
    {
        switch (m_random.bounded(10)) {
        case 0:
            return QString();
        case 1:
            return QString(QLatin1String(""));
        default:
            break;
        }
        const quint32 r = m_random.bounded(1000);
        const int length = int(r < 2    ? 17000 + m_random.bounded(100)
                               : r < 50 ? 64 + m_random.bounded(200)
                                        : m_random.bounded(40));
        const ushort alphabets[][4] = {{'a', 'Z', '_', '7'},
                                       {0x00E9, 0x00FC, 0x00FF, 'x'},
                                       {0x20AC, 0x4E2D, 0x0100, 'y'},
                                       {0xD83D, 0xDE00, 0xFFFF, 0x0000}};
        const auto& alphabet = alphabets[m_random.bounded(10) < 7 ? 0 : m_random.bounded(4)];
        QString result(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            result[i] = QChar(alphabet[m_random.bounded(4)]);
        return result;
    }

    QRandomGenerator m_random;
};

// The payload, then prefixes of it and single damaged bytes: every cut of
// the first bytes and a spread of later ones, and two damages per spot.
QString variantsDifference(const QByteArray& payload)
{
    const auto check = [](const QByteArray& variant, const QString& what) {
        const QString difference = payloadReaderDifference(variant);
        return difference.isEmpty() ? difference : what + QStringLiteral(": ") + difference;
    };
    QString difference = check(payload, QStringLiteral("whole payload"));
    const int size = payload.size();
    const int step = qMax(1, size / 100);
    for (int at = 0; difference.isEmpty() && at < size; at += at < 64 ? 1 : step) {
        difference = check(payload.left(at), QStringLiteral("first %1 bytes").arg(at));
        for (const char damage : {'\xFF', '\x01'}) {
            if (!difference.isEmpty())
                break;
            QByteArray damaged = payload;
            damaged[at] = damaged.at(at) == damage ? char(damage + 2) : damage;
            difference =
                check(damaged,
                      QStringLiteral("byte %1 set to %2").arg(at).arg(int(uchar(damaged.at(at)))));
        }
    }
    return difference;
}

} // namespace

class TestPayloadReader : public QObject
{
    Q_OBJECT

private slots:
    void sourcesArePresent();
    void corpus_data();
    void corpus();
    void examples_data();
    void examples();
    void generated_data();
    void generated();
    void stringLimit_data();
    void stringLimit();
    void wholeCodeKeys_data();
    void wholeCodeKeys();
};

void TestPayloadReader::sourcesArePresent()
{
    for (const char* target : {"compiledpayload", "compiledfile", "database"})
        QVERIFY2(!QDir(QStringLiteral(OXERR_FUZZ_CORPUS_DIR "/") + QLatin1String(target))
                      .entryList(QDir::Files)
                      .isEmpty(),
                 target);
    QVERIFY(!QDir(QStringLiteral(OXERR_EXAMPLES_DIR)).entryList({QStringLiteral("*.h")}).isEmpty());
}

void TestPayloadReader::corpus_data()
{
    QTest::addColumn<QByteArray>("payload");
    // The payload targets' inputs are payloads; a whole compiled file is
    // tried as a payload and, where the container accepts it, with its own.
    for (const char* target : {"compiledpayload", "database", "compiledfile"}) {
        const QDir dir(QStringLiteral(OXERR_FUZZ_CORPUS_DIR "/") + QLatin1String(target));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(name);
            QTest::addRow("%s/%s", target, qPrintable(name)) << readFile(path);
            QByteArray payload;
            if (readCompiledPayload(path, payload).outcome == OxErrCompiledRead::Read)
                QTest::addRow("%s/%s, container payload", target, qPrintable(name)) << payload;
        }
    }
}

void TestPayloadReader::corpus()
{
    QFETCH(QByteArray, payload);
    const QString difference = payloadReaderDifference(payload);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPayloadReader::examples_data()
{
    QTest::addColumn<QString>("header");
    const QDir dir(QStringLiteral(OXERR_EXAMPLES_DIR));
    for (const QString& name : dir.entryList({QStringLiteral("*.h")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestPayloadReader::examples()
{
    QFETCH(QString, header);
    OxErrHeaderFileParser parser;
    QString message;
    QVERIFY2(parser.parseHeaderFile(header, message), qPrintable(message));
    const OxErrModule& module = OxErrParserAccess::module(parser);
    QVERIFY(!module.subModules.isEmpty());
    const QString difference = variantsDifference(encoded(module));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPayloadReader::generated_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("catalogues 1") << 0x0badcafeu;
    QTest::newRow("catalogues 2") << 0x1234abcdu;
    QTest::newRow("catalogues 3") << 0xfeedf00du;
}

void TestPayloadReader::generated()
{
    QFETCH(quint32, seed);
    Generator generator(seed);
    for (int i = 0; i < 8; ++i) {
        const OxErrModule module = generator.module();
        const QByteArray canonical = encoded(module);
        QString difference = variantsDifference(canonical);
        if (difference.isEmpty())
            difference = variantsDifference(shuffled(module, generator.random()));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("catalogue %1, %2").arg(i).arg(difference)));
    }
}

void TestPayloadReader::stringLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a text at the limit") << OxErrCompiledLimits::MaxStringLength << true;
    QTest::newRow("a text one beyond the limit")
        << OxErrCompiledLimits::MaxStringLength + 1 << false;
}

// The stream operators read a string of any length the payload holds; the
// reader refuses one beyond the limit, as every reader of compiled files does.
void TestPayloadReader::stringLimit()
{
    QFETCH(int, length);
    QFETCH(bool, accepted);
    OxErrModule module;
    module.moduleName = QStringLiteral("Axis");
    OxErrSubModule subModule;
    OxErrSymbolText entry(QStringLiteral("AX_LONG"), QString(length, QLatin1Char('x')));
    entry.code = 1;
    subModule.errorCodes.insert(1, entry);
    module.subModules.insert(0, subModule);
    const QByteArray payload = encoded(module);

    OxErrModule read;
    QCOMPARE(oxErrReadModulePayload(payload, read), accepted);
    OxErrModuleStore store;
    QCOMPARE(store.load(payload), accepted);
    const QString difference = payloadReaderDifference(payload);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPayloadReader::wholeCodeKeys_data()
{
    QTest::addColumn<quint32>("moduleCode");
    QTest::addColumn<quint32>("subModuleKey");
    QTest::addColumn<QList<quint32>>("keys");
    QTest::newRow("0x85000020 to 0x850000FF in the global sub-module")
        << 0x05000000u << 0u
        << QList<quint32>{0x85000020u, 0x850000FFu, 0x80000020u, 0x8000001Fu, 0x85000100u};
    QTest::newRow("0x81820001 to 0x81820020 in sub-module 0x20000")
        << 0x01800000u << 0x20000u
        << QList<quint32>{0x81820001u, 0x81820020u, 0x80000001u, 0x81820021u, 0x81820000u};
}

// The codes filed under the whole code: the index answers them as the search
// of the sorted arrays does, in their own sub-module and in the global one.
void TestPayloadReader::wholeCodeKeys()
{
    QFETCH(quint32, moduleCode);
    QFETCH(quint32, subModuleKey);
    QFETCH(QList<quint32>, keys);
    OxErrModule module;
    module.moduleCode = int(moduleCode);
    for (const quint32 subKey : {0u, subModuleKey}) {
        OxErrSubModule subModule;
        subModule.code = int(subKey);
        for (const quint32 key : qAsConst(keys)) {
            OxErrSymbolText entry(QStringLiteral("S_%1").arg(key, 0, 16),
                                  QStringLiteral("in 0x%1").arg(subKey, 0, 16));
            entry.code = int(key);
            subModule.errorCodes.insert(key, entry);
        }
        module.subModules.insert(subKey, subModule);
    }
    const QString difference = payloadReaderDifference(encoded(module));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_APPLESS_MAIN(TestPayloadReader)
#include "tst_payloadreader.moc"
