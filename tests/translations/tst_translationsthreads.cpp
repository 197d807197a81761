// Separate OxErrTranslations objects used from separate threads at the same
// time, over the same catalogues and translation file: every thread reads
// the file into a translator of its own and gets every answer right. Run
// under ThreadSanitizer in CI.

#include <oxerr/oxerrheaderfileparser.h>
#include <oxerr/oxerrtranslations.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <atomic>
#include <thread>
#include <vector>

// Compiles the example header into an .err file in a temporary directory, puts a German .qm file
// beside it and points the base location there. Four threads then build their own
// OxErrTranslations objects in a loop and look up the same codes. The environment is set before
// the first thread starts and unset after the last join, because it belongs to the whole process.
class TranslationsThreadsTest : public QObject
{
    Q_OBJECT

private slots:
    void separateObjects()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        OxErrHeaderFileParser parser;
        const QString header = QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h");
        QString message;
        QVERIFY(parser.saveBinaryFile(
            base.filePath(parser.outputFileBaseName(header) + QStringLiteral(".err")), message));
        QVERIFY(QFile::copy(QStringLiteral(OXERR_TEST_QM_DIR "/axis_de.qm"),
                            base.filePath(QStringLiteral("axis_errors_de.qm"))));
        qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(base.path()));
        qputenv("OXHMI_LOCATION_APPL", QByteArray());

        // The QtTest check macros return from the function they stand in, which here would be just
        // the lambda. The threads therefore count mismatches, and the main thread compares the
        // sum.
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&wrong, t] {
                for (int round = 0; round < 20; ++round) {
                    // Threads 1 and 3 ask for "de", 0 and 2 for "de_AT". Only a "de" file was
                    // copied, so "de_AT" has to fall back to it.
                    OxErrTranslations translations(t % 2 ? QStringLiteral("de")
                                                         : QStringLiteral("de_AT"));
                    // The text of 0x300402 is expected in English although its module name is
                    // German: a text without translation keeps its source wording.
                    if (translations.getErrorText(0x300401) !=
                            QLatin1String("Antrieb nicht bereit") ||
                        translations.getModuleName(0x300402) != QLatin1String("Achssteuerung") ||
                        translations.getErrorText(0x300402) !=
                            QLatin1String("Drive overtemperature"))
                        ++wrong;
                }
            });
        }
        // Destroying a joinable std::thread ends the process, so no check that could return early
        // may stand between starting the threads and joining them.
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
        qunsetenv("OXHMI_LOCATION_BASE");
        qunsetenv("OXHMI_LOCATION_APPL");
    }
};

QTEST_GUILESS_MAIN(TranslationsThreadsTest)
#include "tst_translationsthreads.moc"
