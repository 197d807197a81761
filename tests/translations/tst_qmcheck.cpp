// The check of a compiled translation file before QTranslator sees it: the
// files lrelease writes pass; each kind of damage is refused with its reason;
// and of every single-bit flip and every four bytes of 0xFF anywhere in a
// real file, whatever passes is read by QTranslator without a step outside
// the bytes (which the sanitizer build checks).

#include "oxerrqmcheck.h"
#include "oxerrtextfiletranslator.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtCore/QtEndian>
#include <QtTest/QtTest>

#include <functional>
#include <vector>

namespace {

const QString QmDir = QStringLiteral(OXERR_TEST_QM_DIR);

QByteArray bytesOf(const QString& name)
{
    QFile file(QmDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A .qm file as its signature and blocks, to be damaged and put together
// again.
struct QmBlock
{
    uchar tag;
    QByteArray data;
};

struct QmFile
{
    QByteArray signature;
    std::vector<QmBlock> blocks;

    static QmFile parse(const QByteArray& bytes)
    {
        QmFile file;
        file.signature = bytes.left(16);
        for (int at = 16; at + 5 <= bytes.size();) {
            const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at + 1);
            file.blocks.push_back({uchar(bytes.at(at)), bytes.mid(at + 5, int(length))});
            at += 5 + int(length);
        }
        return file;
    }

    QByteArray& block(uchar tag)
    {
        for (QmBlock& block : blocks) {
            if (block.tag == tag)
                return block.data;
        }
        blocks.push_back({tag, QByteArray()});
        return blocks.back().data;
    }

    QByteArray bytes() const
    {
        QByteArray result = signature;
        for (const QmBlock& block : blocks) {
            result += char(block.tag);
            result += be32(quint32(block.data.size()));
            result += block.data;
        }
        return result;
    }

    static QByteArray be32(quint32 value)
    {
        char bytes[4];
        qToBigEndian(value, bytes);
        return QByteArray(bytes, 4);
    }
};

constexpr uchar Contexts = 0x2f;
constexpr uchar Hashes = 0x42;
constexpr uchar Messages = 0x69;
constexpr uchar Dependencies = 0x96;

using Damage = std::function<QByteArray(QmFile&)>;

// The messages that axis_de.ts translates, and one it does not.
const struct
{
    const char* context;
    const char* source;
    const char* translation;
} Lookups[] = {{"axis", "Axis control", "Achssteuerung"},
               {"axis", "Drive interface", "Antriebsschnittstelle"},
               {"axis", "Drive not ready", "Antrieb nicht bereit"},
               {"axis", "Axis module not initialised", "Achsmodul nicht initialisiert"},
               {"axis", "Limit switches", ""},
               {"spindle", "Axis control", ""}};

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestQmCheck : public QObject
{
    Q_OBJECT

private slots:
    void lreleaseOutputIsSound_data();
    void lreleaseOutputIsSound();
    void damageIsRefused_data();
    void damageIsRefused();
    void soundContextTableAnswers();
    void translationOfANullLengthIsSound();
    void mutationsAreRefusedOrReadSafely();
    void loaderSaysWhyItRefuses_data();
    void loaderSaysWhyItRefuses();
};

void TestQmCheck::lreleaseOutputIsSound_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("axis_de") << QStringLiteral("axis_de.qm");
    QTest::newRow("axis_de_AT") << QStringLiteral("axis_de_AT.qm");
    QTest::newRow("spindle_fr") << QStringLiteral("spindle_fr.qm");
}

void TestQmCheck::lreleaseOutputIsSound()
{
    QFETCH(QString, name);
    const QByteArray bytes = bytesOf(name);
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(oxErrQmProblem(bytes), QString());
}

void TestQmCheck::damageIsRefused_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("problem");

    // axis_de.qm: the language (7 bytes from byte 16), the hashes (37 from
    // byte 23), the messages (340 from byte 60), the plural rules (7 from
    // byte 400); the first message starts with its translation.
    QTest::newRow("no signature") << Damage([](QmFile& f) {
        f.signature[0] = 'X';
        return f.bytes();
    }) << QStringLiteral("it has no .qm signature");
    QTest::newRow("shorter than a signature")
        << Damage([](QmFile& f) { return f.bytes().left(10); })
        << QStringLiteral("it has no .qm signature");
    QTest::newRow("last block cut short")
        << Damage([](QmFile& f) { return f.bytes().chopped(1); })
        << QStringLiteral("its block of plural rules at byte 400 claims 2 bytes where 1 are left");
    QTest::newRow("block length of 0xFFFFFFFF")
        << Damage([](QmFile& f) {
               QByteArray bytes = f.bytes();
               bytes.replace(61, 4, QByteArray(4, '\xff'));
               return bytes;
           })
        << QStringLiteral(
               "its block of messages at byte 60 claims 4294967295 bytes where 342 are left");
    QTest::newRow("stray bytes after the blocks")
        << Damage([](QmFile& f) { return f.bytes() + "abc"; })
        << QStringLiteral("it ends in 3 bytes that are no block");
    QTest::newRow("empty block") << Damage([](QmFile& f) {
        return f.bytes() + QByteArray("\xa7\0\0\0\0", 5);
    }) << QStringLiteral("its block at byte 407 is empty or has no tag");
    QTest::newRow("second table of hashes") << Damage([](QmFile& f) {
        f.blocks.push_back({Hashes, f.block(Hashes)});
        return f.bytes();
    }) << QStringLiteral("it has a second table of hashes at byte 407");
    QTest::newRow("dependencies") << Damage([](QmFile& f) {
        f.blocks.push_back({Dependencies, QByteArray("\0\0\0\x02\0x", 6)});
        return f.bytes();
    }) << QStringLiteral("it names further translation files to load");
    QTest::newRow("hashes not in whole entries") << Damage([](QmFile& f) {
        f.block(Hashes).chop(1);
        return f.bytes();
    }) << QStringLiteral("its table of hashes has 31 bytes, no whole number of entries");
    QTest::newRow("hashes without messages") << Damage([](QmFile& f) {
        f.blocks.erase(f.blocks.begin() + 2);
        return f.bytes();
    }) << QStringLiteral("it has a table of hashes but no messages");
    QTest::newRow("offset past the messages")
        << Damage([](QmFile& f) {
               f.block(Hashes).replace(4, 4, QmFile::be32(335));
               return f.bytes();
           })
        << QStringLiteral(
               "its table of hashes points to byte 335 of a block of messages of 335 bytes");
    QTest::newRow("translation longer than the block") << Damage([](QmFile& f) {
        f.block(Messages).replace(1, 4, QmFile::be32(0x7ffffffe));
        return f.bytes();
    }) << QStringLiteral("the message at byte 0 of its block of messages runs past the block");
    QTest::newRow("translation of a negative length") << Damage([](QmFile& f) {
        f.block(Messages).replace(1, 4, QmFile::be32(0xfffffffe));
        return f.bytes();
    }) << QStringLiteral("the message at byte 0 of its block of messages runs past the block");
    // Qt would read the byte before the field's end as the source's last.
    QTest::newRow("source of a null length") << Damage([](QmFile& f) {
        // The first message: its translation (5 + 26 bytes), its empty
        // comment (5), then its source's length at byte 37.
        f.block(Messages).replace(37, 4, QmFile::be32(0xffffffff));
        return f.bytes();
    }) << QStringLiteral("the message at byte 0 of its block of messages runs past the block");
    QTest::newRow("translation of an odd length")
        << Damage([](QmFile& f) {
               f.block(Messages).replace(1, 4, QmFile::be32(0x19));
               return f.bytes();
           })
        << QStringLiteral(
               "the message at byte 0 of its block of messages has a translation of an odd length");
    QTest::newRow("unknown field")
        << Damage([](QmFile& f) {
               f.block(Messages)[0] = 0x02;
               return f.bytes();
           })
        << QStringLiteral(
               "the message at byte 0 of its block of messages holds a field of unknown tag 0x02");
    QTest::newRow("last message without its end") << Damage([](QmFile& f) {
        f.block(Messages).chop(1);
        return f.bytes();
    }) << QStringLiteral("runs past the block");
    QTest::newRow("context table of no slots") << Damage([](QmFile& f) {
        f.block(Contexts) = QByteArray("\0\0", 2);
        return f.bytes();
    }) << QStringLiteral("its table of contexts has no slots");
    QTest::newRow("context table larger than its block") << Damage([](QmFile& f) {
        f.block(Contexts) = QByteArray("\0\x04\0\x01", 4);
        return f.bytes();
    }) << QStringLiteral("its table of contexts has 4 slots, more than its block holds");
    QTest::newRow("context chain past its block") << Damage([](QmFile& f) {
        f.block(Contexts) = QByteArray("\0\x01\0\x01\x04"
                                       "axis",
                                       9);
        return f.bytes();
    }) << QStringLiteral("the chain of contexts of slot 0 runs past its block");
    QTest::newRow("context name longer than its block") << Damage([](QmFile& f) {
        f.block(Contexts) = QByteArray("\0\x01\0\x01\0\0\x40"
                                       "axis\0",
                                       12);
        return f.bytes();
    }) << QStringLiteral("the chain of contexts of slot 0 runs past its block");
}

void TestQmCheck::damageIsRefused()
{
    QFETCH(Damage, damage);
    QFETCH(QString, problem);
    QmFile file = QmFile::parse(bytesOf(QStringLiteral("axis_de.qm")));
    QCOMPARE(file.bytes(), bytesOf(QStringLiteral("axis_de.qm")));
    const QString found = oxErrQmProblem(damage(file));
    QVERIFY2(found.contains(problem), qPrintable(found));
}

// A context table as lrelease -compress would write one: the file passes and
// a look-up goes through the table to its message.
void TestQmCheck::soundContextTableAnswers()
{
    QmFile file = QmFile::parse(bytesOf(QStringLiteral("axis_de.qm")));
    // One slot; its chain at byte 2 + 2 + 2 * 1: "axis", then the end.
    file.block(Contexts) = QByteArray("\0\x01\0\x01\0\0\x04"
                                      "axis\0",
                                      12);
    const QByteArray bytes = file.bytes();
    QCOMPARE(oxErrQmProblem(bytes), QString());
    QTranslator translator;
    QVERIFY(translator.load(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()));
    QCOMPARE(translator.translate("axis", "Axis control"), QStringLiteral("Achssteuerung"));
    QCOMPARE(translator.translate("spindle", "Axis control"), QString());
}

// lrelease keeps a message without translation with the length of a null
// string, as Qt's own translation files have many: such a file is sound, and
// the message gives no translation.
void TestQmCheck::translationOfANullLengthIsSound()
{
    QmFile file = QmFile::parse(bytesOf(QStringLiteral("axis_de.qm")));
    file.block(Messages).replace(1, 4, QmFile::be32(0xffffffff));
    const QByteArray bytes = file.bytes();
    QCOMPARE(oxErrQmProblem(bytes), QString());
    QTranslator translator;
    QVERIFY(translator.load(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()));
    QCOMPARE(translator.translate("axis", "Axis control"), QString());
    QCOMPARE(translator.translate("axis", "Drive interface"),
             QStringLiteral("Antriebsschnittstelle"));
}

void TestQmCheck::mutationsAreRefusedOrReadSafely()
{
    const QByteArray original = bytesOf(QStringLiteral("axis_de.qm"));
    QVERIFY(!original.isEmpty());
    std::vector<QByteArray> mutants;
    for (int bit = 0; bit < original.size() * 8; ++bit) {
        QByteArray mutant = original;
        mutant[bit / 8] = char(mutant.at(bit / 8) ^ (1 << (bit % 8)));
        mutants.push_back(mutant);
    }
    for (int at = 0; at + 4 <= original.size(); ++at)
        mutants.push_back(QByteArray(original).replace(at, 4, QByteArray(4, '\xff')));

    int passed = 0;
    for (const QByteArray& mutant : mutants) {
        if (!oxErrQmProblem(mutant).isNull())
            continue;
        ++passed;
        // A copy of exactly the mutant's size: a read past it leaves the
        // allocation, which the address sanitizer reports.
        const std::vector<uchar> bytes(mutant.begin(), mutant.end());
        QTranslator translator;
        if (!translator.load(bytes.data(), int(bytes.size())))
            continue;
        for (const auto& lookup : Lookups) {
            translator.translate(lookup.context, lookup.source);
            translator.translate(lookup.context, lookup.source, "a comment");
        }
    }
    // Flips inside the texts change words, not the layout: those pass.
    QVERIFY(passed > 0);
    // And the original answers as the translator wrote it.
    QTranslator translator;
    QVERIFY(translator.load(reinterpret_cast<const uchar*>(original.constData()), original.size()));
    for (const auto& lookup : Lookups)
        QCOMPARE(translator.translate(lookup.context, lookup.source),
                 QString::fromUtf8(lookup.translation));
}

void TestQmCheck::loaderSaysWhyItRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");
    QmFile file = QmFile::parse(bytesOf(QStringLiteral("axis_de.qm")));
    QTest::newRow("damaged") << file.bytes().left(10) << qint64(0)
                             << QStringLiteral("it has no .qm signature");
    // Sound blocks, but a plural rule of an unknown operator: Qt's reader.
    file.block(0x88) = QByteArray("\x80\x01", 2);
    QTest::newRow("plural rules") << file.bytes() << qint64(0)
                                  << QStringLiteral("Qt's reader refuses its plural rules");
    // Sparse: its size alone refuses it.
    QTest::newRow("too large") << QByteArray() << (qint64(64) << 20) + 1
                               << QStringLiteral("it has 67108865 bytes, more than the 67108864 "
                                                 "a translation file may have");
}

// The loader refuses what it cannot answer from and says why, with the file.
void TestQmCheck::loaderSaysWhyItRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("axis_de.qm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    if (size > 0)
        QVERIFY(file.resize(size));
    file.close();
    OxErrTextFileTranslator translator;
    QVERIFY(
        !translator.load(QLocale(QStringLiteral("de")), QStringLiteral("axis"), directory.path()));
    QCOMPARE(translator.refusedFiles().size(), 1);
    QCOMPARE(translator.refusedFiles().first().file, path);
    QCOMPARE(translator.refusedFiles().first().reason, reason);
}

QTEST_GUILESS_MAIN(TestQmCheck)
#include "tst_qmcheck.moc"
