// Runs every file of one fuzz target's committed corpus through the target.
// The target checks the library's answers itself and aborts on a broken
// promise; here each file must also come back with the target's result 0.

#include "fuzzsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QtTest>

class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void corpusIsPresent();
    void replay_data();
    void replay();
};

namespace {

// The committed corpus, and for the header parser also the example headers,
// which seed it without being copied into it.
QStringList corpusFiles()
{
    QStringList paths;
    QStringList folders{QStringLiteral(OXERR_FUZZ_CORPUS)};
#ifdef OXERR_FUZZ_SEEDS
    folders << QStringLiteral(OXERR_FUZZ_SEEDS);
#endif
    for (const QString& folder : qAsConst(folders)) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            paths << dir.filePath(name);
    }
    return paths;
}

} // namespace

void TestFuzzReplay::corpusIsPresent()
{
    QVERIFY2(!corpusFiles().isEmpty(), OXERR_FUZZ_CORPUS " holds no file");
}

void TestFuzzReplay::replay_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path : corpusFiles())
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

void TestFuzzReplay::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray input = file.readAll();
    QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()),
                                    size_t(input.size())),
             0);
}

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
