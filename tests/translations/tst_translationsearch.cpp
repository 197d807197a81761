// The translation file is found by name before it is read, as
// QTranslator::load(const QLocale&, ...) finds it: for each locale and set of
// files, the name found is the file Qt's own search loads.

#include "oxerrtranslationsearch.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

class TestTranslationSearch : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatQtLoads_data();
    void findsWhatQtLoads();
    void followsQtsWholeOrder_data();
    void followsQtsWholeOrder();
};

void TestTranslationSearch::findsWhatQtLoads_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("found");

    const QStringList german{QStringLiteral("axis_de.qm")};
    QTest::newRow("de") << QStringLiteral("de") << german << QStringLiteral("axis_de.qm");
    QTest::newRow("de_AT falls back to de")
        << QStringLiteral("de_AT") << german << QStringLiteral("axis_de.qm");
    QTest::newRow("de_AT before de")
        << QStringLiteral("de_AT")
        << QStringList{QStringLiteral("axis_de.qm"), QStringLiteral("axis_de_AT.qm")}
        << QStringLiteral("axis_de_AT.qm");
    QTest::newRow("de before de_AT")
        << QStringLiteral("de")
        << QStringList{QStringLiteral("axis_de.qm"), QStringLiteral("axis_de_AT.qm")}
        << QStringLiteral("axis_de.qm");
    QTest::newRow("lower-case name")
        << QStringLiteral("de_AT") << QStringList{QStringLiteral("axis_de_at.qm")}
        << QStringLiteral("axis_de_at.qm");
    QTest::newRow("without .qm") << QStringLiteral("de") << QStringList{QStringLiteral("axis_de")}
                                 << QStringLiteral("axis_de");
    QTest::newRow(".qm before without")
        << QStringLiteral("de")
        << QStringList{QStringLiteral("axis_de"), QStringLiteral("axis_de.qm")}
        << QStringLiteral("axis_de.qm");
    // pt_BR's first UI language is pt.
    QTest::newRow("pt_BR") << QStringLiteral("pt_BR")
                           << QStringList{QStringLiteral("axis_pt.qm"),
                                          QStringLiteral("axis_pt_BR.qm")}
                           << QStringLiteral("axis_pt.qm");
    QTest::newRow("pt_BR alone") << QStringLiteral("pt_BR")
                                 << QStringList{QStringLiteral("axis_pt_BR.qm")}
                                 << QStringLiteral("axis_pt_BR.qm");
    // A language cut short comes before the next language, its lower case.
    QTest::newRow("de before de_at")
        << QStringLiteral("de_AT")
        << QStringList{QStringLiteral("axis_de_at.qm"), QStringLiteral("axis_de.qm")}
        << QStringLiteral("axis_de.qm");
    QTest::newRow("script") << QStringLiteral("sr_Latn_RS")
                            << QStringList{QStringLiteral("axis_sr_Latn_RS.qm"),
                                           QStringLiteral("axis_sr.qm")}
                            << QStringLiteral("axis_sr.qm");
    QTest::newRow("zh_TW cut twice")
        << QStringLiteral("zh_TW") << QStringList{QStringLiteral("axis_zh.qm")}
        << QStringLiteral("axis_zh.qm");
    QTest::newRow("no language: the bare name")
        << QStringLiteral("fr")
        << QStringList{QStringLiteral("axis.qm"), QStringLiteral("axis_de.qm")}
        << QStringLiteral("axis.qm");
    QTest::newRow("the name with its separator")
        << QStringLiteral("fr") << QStringList{QStringLiteral("axis_")} << QStringLiteral("axis_");
    QTest::newRow("the name alone")
        << QStringLiteral("fr") << QStringList{QStringLiteral("axis")} << QStringLiteral("axis");
    QTest::newRow("nothing") << QStringLiteral("fr") << german << QStringLiteral("");
    QTest::newRow("C locale") << QStringLiteral("C") << german << QStringLiteral("");
}

void TestTranslationSearch::findsWhatQtLoads()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, files);
    QFETCH(QString, found);

    QFile fixture(QStringLiteral(OXERR_TEST_QM_DIR "/axis_de.qm"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    for (const QString& name : files) {
        QFile file(directory.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    // A folder of the name that comes first, where no file has it, is no file.
    const QString first = QStringLiteral("axis_") + locale + QStringLiteral(".qm");
    if (!QFileInfo::exists(directory.filePath(first)))
        QVERIFY(QDir(directory.path()).mkdir(first));

    const QString expected = found.isEmpty() ? QString() : directory.filePath(found);
    const QString ours =
        oxErrTranslationFiles(QLocale(locale), QStringLiteral("axis"), directory.path()).value(0);
    // The file the row names, where the file system tells names apart by
    // case (elsewhere a name of other case may be found first, as Qt finds it).
    QFile probe(directory.filePath(QStringLiteral("case-probe")));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.close();
    const bool caseMatters = !QFileInfo::exists(directory.filePath(QStringLiteral("CASE-PROBE")));
    // The rows whose file differs from a name the locale tries only by case.
    const QByteArrayList dependOnCase{"lower-case name", "de before de_at"};
    if (caseMatters || !dependOnCase.contains(QTest::currentDataTag()))
        QCOMPARE(ours, expected);
    // And exactly the name Qt's own search loads.
    QTranslator translator;
    QCOMPARE(translator.load(QLocale(locale), QStringLiteral("axis"), QStringLiteral("_"),
                             directory.path(), QStringLiteral(".qm")),
             !found.isEmpty());
    QCOMPARE(ours, translator.filePath());
}

void TestTranslationSearch::followsQtsWholeOrder_data()
{
    QTest::addColumn<QString>("locale");
    for (const char* name : {"de", "de_AT", "pt_BR", "zh_TW", "sr_Latn_RS", "en_US", "C"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// With a file of every name either search might try, the two take the same
// file; that file removed, the same next one; and so on to the last.
void TestTranslationSearch::followsQtsWholeOrder()
{
    QFETCH(QString, locale);
    QFile fixture(QStringLiteral(OXERR_TEST_QM_DIR "/axis_de.qm"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QStringList names{QStringLiteral("axis.qm"), QStringLiteral("axis_"), QStringLiteral("axis")};
    for (QString language : QLocale(locale).uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        for (int cut = language.size(); cut > 0;
             cut = language.lastIndexOf(QLatin1Char('_'), cut - 1)) {
            for (const QString& part : {language.left(cut), language.left(cut).toLower()})
                names << QStringLiteral("axis_") + part + QStringLiteral(".qm")
                      << QStringLiteral("axis_") + part;
        }
    }
    names.removeDuplicates();
    for (const QString& name : qAsConst(names)) {
        QFile file(directory.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    for (int taken = 0;; ++taken) {
        QTranslator translator;
        const bool loaded =
            translator.load(QLocale(locale), QStringLiteral("axis"), QStringLiteral("_"),
                            directory.path(), QStringLiteral(".qm"));
        const QString found =
            oxErrTranslationFiles(QLocale(locale), QStringLiteral("axis"), directory.path())
                .value(0);
        QCOMPARE(found, loaded ? translator.filePath() : QString());
        if (!loaded) {
            // Every name was taken in turn (names that differ in case only
            // are one file where the file system ignores case).
            QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList());
            QVERIFY(taken > 0);
            break;
        }
        QVERIFY(QFile::remove(found));
    }
}

QTEST_GUILESS_MAIN(TestTranslationSearch)
#include "tst_translationsearch.moc"
