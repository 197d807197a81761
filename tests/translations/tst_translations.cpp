// The translation library as an application uses it: catalogues compiled
// into the locations "base" and "appl", the translators' files compiled by
// lrelease installed beside them, and the answers of OxErrTranslations.

#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>
#include <oxerr/oxerrtranslations.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// Drives OxErrTranslations against real files in a temporary tree that is built anew for each
// test. Header texts go through the header parser into .err catalogues, compiled .qm fixtures are
// copied beside them under the names the library looks for, and two environment variables point
// the library at the folders. The tests then ask for module name, sub-module name and error text,
// and compare them with German, Austrian or the catalogue's own English texts. Tests share the
// tree's root and the process environment, so they must run one after another. Files must be in
// place before the first question about a module.
const QString QmDir = QStringLiteral(OXERR_TEST_QM_DIR);

// A module whose names and texts are the axis example's, under another code,
// TextFile and TextContext (a null one: no marker).
QString axisLikeHeader(const QString& moduleCode, const QString& textFile,
                       const QString& textContext)
{
    QString text =
        QStringLiteral("//**ModuleCode:%1\n//**ModuleName:Axis control\n").arg(moduleCode);
    // Null and empty differ here: QString() leaves the marker line out, while an empty but
    // non-null string would write a marker with no value.
    if (!textFile.isNull())
        text += QStringLiteral("//**TextFile:%1\n").arg(textFile);
    if (!textContext.isNull())
        text += QStringLiteral("//**TextContext:%1\n").arg(textContext);
    // The codes asked for later are sums of these defines and the module code: 0x600000 + 0x400 +
    // 0x1 gives 0x600401, whose text is "Drive not ready".
    return text + QStringLiteral("//**ErrBeginSubModules\n"
                                 "//**Name:Drive interface\n"
                                 "#define SUB_DRIVE 0x400\n"
                                 "//**ErrEndSubModules\n"
                                 "//**ErrBeginErrorCodes:SUB_DRIVE\n"
                                 "//**Text:Drive not ready\n"
                                 "#define ERR_NOT_READY 0x1\n"
                                 "//**ErrEndErrorCodes\n");
}

// False means either that the header gave no base name or that saving failed; the parser's message
// is dropped. The base name does not come from the header's file name: axis_errors.h becomes
// 0x00300000.err, and the headers from compileText, which share one file name, become separate
// catalogues.
bool compileHeader(const QString& headerPath, const QString& directory)
{
    OxErrHeaderFileParser parser;
    // This call has to come first, on the same parser object: saveBinaryFile is given no header
    // path, so it can only write what the parser already holds.
    const QString baseName = parser.outputFileBaseName(headerPath);
    QString message;
    return !baseName.isEmpty() &&
           parser.saveBinaryFile(directory + QLatin1Char('/') + baseName + QStringLiteral(".err"),
                                 message);
}

bool compileText(const QString& header, const QString& directory)
{
    // Each call has a scratch folder of its own, so the fixed file name cannot collide. The folder
    // is deleted on return, so the header must be compiled before this method ends.
    QTemporaryDir scratch;
    QFile file(scratch.filePath(QStringLiteral("module_errors.h")));
    if (!file.open(QIODevice::WriteOnly) || file.write(header.toUtf8()) < 0)
        return false;
    // Closing flushes QFile's buffer. Without it the parser, which opens the file by its path,
    // could find it empty or cut short.
    file.close();
    return compileHeader(file.fileName(), directory);
}

// Installs a compiled fixture (axis_de) under a name (axis_errors_de.qm).
bool installQm(const QString& fixture, const QString& directory, const QString& name)
{
    const QString target = QDir(directory).filePath(name);
    // QFile::copy refuses to overwrite, so an older file of that name has to go first. The result
    // is ignored because usually there is nothing to remove.
    QFile::remove(target);
    return QFile::copy(QDir(QmDir).filePath(fixture + QStringLiteral(".qm")), target);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Comparing with the size makes a short write count as a failure. An empty array gives 0 == 0
    // and still creates the file, which the "empty" row of damagedFiles needs.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test calls init and cleanup around each data row, not just around each test method, so files
// installed for one row are gone before the next. The _data methods run before init, while m_root
// is not set, so they must not call base() or appl().
class TranslationsTest : public QObject
{
    Q_OBJECT

private:
    QString base() const { return m_root->filePath(QStringLiteral("base")); }
    QString appl() const { return m_root->filePath(QStringLiteral("appl")); }

    // Owns the tree on disk: resetting the pointer deletes the folder with all catalogues and
    // translation files in it.
    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    // Every test starts from the example axis module and four modules like it
    // in "base", and no translation file.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QVERIFY(QDir().mkpath(base()));
        QVERIFY(QDir().mkpath(appl()));
        // The variables belong to the whole process, so they are set before a test creates its
        // first database or translations object. encodeName gives the bytes that the platform uses
        // for file names.
        qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(base()));
        qputenv("OXHMI_LOCATION_APPL", QFile::encodeName(appl()));
        QVERIFY(compileHeader(QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h"), base()));
        // The same TextFile and TextContext: the same translations.
        QVERIFY(compileText(axisLikeHeader(QStringLiteral("0x600000"),
                                           QStringLiteral("axis_errors"), QStringLiteral("axis")),
                            base()));
        // The same TextFile, another context.
        QVERIFY(compileText(axisLikeHeader(QStringLiteral("0x700000"),
                                           QStringLiteral("axis_errors"), QStringLiteral("other")),
                            base()));
        // No TextFile and no TextContext.
        QVERIFY(
            compileText(axisLikeHeader(QStringLiteral("0x100000"), QString(), QString()), base()));
        // A TextFile that leads out of the catalogue's folder, where a German
        // file of that name lies.
        QVERIFY(
            compileText(axisLikeHeader(QStringLiteral("0x200000"), QStringLiteral("../axis_errors"),
                                       QStringLiteral("axis")),
                        base()));
        // The bait lies in the parent of "base", just where "../axis_errors" plus "_de.qm" leads
        // from there. If the library followed that path, code 0x200401 would be answered in German
        // and its row in answers would fail.
        QVERIFY(installQm(QStringLiteral("axis_de"), m_root->path(),
                          QStringLiteral("axis_errors_de.qm")));
    }

    void cleanup()
    {
        // Cleared before the folders go, so that the environment does not keep naming deleted
        // paths.
        qunsetenv("OXHMI_LOCATION_BASE");
        qunsetenv("OXHMI_LOCATION_APPL");
        m_root.reset();
    }

    // The three translated answers for a code, per language and installed
    // files ("fixture=name" into "base").
    void answers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("installed");
        // Qt Test checks that the type streamed into a row is the column's type, hence the u
        // suffix on each code below.
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("moduleName");
        QTest::addColumn<QString>("subModuleName");
        QTest::addColumn<QString>("errorText");

        const QStringList german{QStringLiteral("axis_de=axis_errors_de.qm")};
        const QStringList both{QStringLiteral("axis_de=axis_errors_de.qm"),
                               QStringLiteral("axis_de_AT=axis_errors_de_AT.qm")};
        // 0x300401 is module 0x300000, sub-module 0x400 and error 0x1; the three expected texts
        // follow that order.
        QTest::newRow("translated") << "de" << german << 0x300401u << "Achssteuerung"
                                    << "Antriebsschnittstelle"
                                    << "Antrieb nicht bereit";
        // The fallback works text by text: the names of this code are German, though its error
        // text has no translation and stays English.
        QTest::newRow("untranslated text is the catalogue's")
            << "de" << german << 0x300402u << "Achssteuerung"
            << "Antriebsschnittstelle"
            << "Drive overtemperature";
        QTest::newRow("unfinished is not translated, global fallback is")
            << "de" << german << 0x300801u << "Achssteuerung"
            << "Limit switches"
            << "Achsmodul nicht initialisiert";
        // The module part 0x300000 is known, so its name is still translated, while the unknown
        // 0xC00 below it gives null and not some substitute text.
        QTest::newRow("unknown sub-module and entry stay null")
            << "de" << german << 0x300C05u << "Achssteuerung" << QString() << QString();
        QTest::newRow("unknown module is null")
            << "de" << german << 0x7FF00401u << QString() << QString() << QString();
        QTest::newRow("de_AT falls back to de") << "de_AT" << german << 0x300401u << "Achssteuerung"
                                                << "Antriebsschnittstelle"
                                                << "Antrieb nicht bereit";
        // The regional file answers what it translates, the language's the
        // rest, as an application layers the two translators.
        QTest::newRow("de_AT over de") << "de_AT" << both << 0x300401u << "Achssteuerung"
                                       << "Antriebsschnittstelle"
                                       << "Antrieb nicht bereit (AT)";
        QTest::newRow("de-AT as BCP 47") << "de-AT" << both << 0x300401u << "Achssteuerung"
                                         << "Antriebsschnittstelle"
                                         << "Antrieb nicht bereit (AT)";
        // With no axis_errors_de.qm to fall back on, the two names come from the catalogue,
        // because the regional fixture translates the error text but not them.
        QTest::newRow("de_AT alone")
            << "de_AT" << QStringList{QStringLiteral("axis_de_AT=axis_errors_de_AT.qm")}
            << 0x300401u << "Axis control"
            << "Drive interface"
            << "Antrieb nicht bereit (AT)";
        QTest::newRow("de does not take the de_AT file")
            << "de" << both << 0x300401u << "Achssteuerung"
            << "Antriebsschnittstelle"
            << "Antrieb nicht bereit";
        QTest::newRow("no file of the language") << "fr" << german << 0x300401u << "Axis control"
                                                 << "Drive interface"
                                                 << "Drive not ready";
        // The file is found, since its name fits TextFile and language, but its translations
        // belong to a context other than the module's "axis", so none of them applies.
        QTest::newRow("foreign file: another context")
            << "fr" << QStringList{QStringLiteral("spindle_fr=axis_errors_fr.qm")} << 0x300401u
            << "Axis control"
            << "Drive interface"
            << "Drive not ready";
        QTest::newRow("module sharing TextFile and TextContext")
            << "de" << german << 0x600401u << "Achssteuerung"
            << "Antriebsschnittstelle"
            << "Antrieb nicht bereit";
        // The same German file is beside this catalogue too, but 0x700000 was compiled with the
        // context "other", so the lookup finds nothing there.
        QTest::newRow("module sharing TextFile, another context")
            << "de" << german << 0x700401u << "Axis control"
            << "Drive interface"
            << "Drive not ready";
        QTest::newRow("module without TextFile and TextContext")
            << "de" << german << 0x100401u << "Axis control"
            << "Drive interface"
            << "Drive not ready";
        QTest::newRow("TextFile outside the catalogue's folder")
            << "de" << german << 0x200401u << "Axis control"
            << "Drive interface"
            << "Drive not ready";
    }

    void answers()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, installed);
        QFETCH(uint, code);
        QFETCH(QString, moduleName);
        QFETCH(QString, subModuleName);
        QFETCH(QString, errorText);
        // Splits "axis_de=axis_errors_de.qm" into the fixture "axis_de" and the name to install it
        // under. This must happen before the questions below, because a file is read once, at the
        // first question about its module.
        for (const QString& pair : installed)
            QVERIFY(installQm(pair.section(QLatin1Char('='), 0, 0), base(),
                              pair.section(QLatin1Char('='), 1)));

        OxErrTranslations translations(language);
        // Going through qint32 gives the same signed value whatever the width of long: 0x80000001u
        // would become -2147483647 everywhere, where a direct cast to a 64-bit long would give
        // 2147483649.
        const long value = long(qint32(code));
        QCOMPARE(translations.getModuleName(value), moduleName);
        QCOMPARE(translations.getSubModuleName(value), subModuleName);
        QCOMPARE(translations.getErrorText(value), errorText);
        // Null exactly where the database answers null.
        OxErrDataBase database;
        // QCOMPARE treats a null and an empty QString as equal, so the comparisons above cannot
        // tell them apart; null has to be checked separately.
        QCOMPARE(translations.getErrorText(value).isNull(), database.getErrorText(value).isNull());
        QCOMPARE(translations.getSubModuleName(value).isNull(),
                 database.getSubModuleName(value).isNull());
    }

    // A translation file that is not one answers the catalogue's texts.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QFile german(QDir(QmDir).filePath(QStringLiteral("axis_de.qm")));
        // A failure here leaves the method before any row is added, so no row is built from an
        // empty fixture.
        QVERIFY(german.open(QIODevice::ReadOnly));
        const QByteArray good = german.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a .qm file") << QByteArray("<?xml version=\"1.0\"?><TS/>\n");
        QTest::newRow("magic only") << good.left(16);
        QTest::newRow("cut in half") << good.left(good.size() / 2);
        QTest::newRow("last byte missing") << good.left(good.size() - 1);
        QByteArray lengths = good;
        // Starting at 17 keeps the 16 bytes of the magic and the byte after it, so the file still
        // begins like a real .qm file and the damage is met further in. After that every seventh
        // byte is overwritten: 17, 24, 31 and so on.
        for (int i = 17; i < lengths.size(); i += 7)
            lengths[i] = char(0xFF);
        QTest::newRow("lengths overwritten") << lengths;
        // What QTranslator would follow out of the file: the first hash's
        // message offset (byte 32), the first message's translation length
        // (byte 66).
        QTest::newRow("message offset far outside")
            << QByteArray(good).replace(32, 4, QByteArray("\x7f\xff\xff\xff", 4));
        // Read as a signed 32-bit number, the four bytes are -16. They replace four others in a
        // copy, so the file keeps its size and "good" stays intact. The position fits the layout
        // of this fixture, so a changed axis_de.qm can move it.
        QTest::newRow("translation length below 0")
            << QByteArray(good).replace(66, 4, QByteArray("\xff\xff\xff\xf0", 4));
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeFile(QDir(base()).filePath(QStringLiteral("axis_errors_de.qm")), bytes));
        OxErrTranslations translations(QStringLiteral("de"));
        const QString text = translations.getErrorText(0x300401);
        // The only translation a damaged file can still give is the right one.
        QVERIFY2(text == QLatin1String("Drive not ready") ||
                     text == QLatin1String("Antrieb nicht bereit"),
                 qPrintable(text));
        // Either language is accepted for the module name too, but damage must not leave it empty.
        QVERIFY(!translations.getModuleName(0x300401).isEmpty());
    }

    // A regional file that is refused leaves the language's file to answer.
    void damagedRegionalFile()
    {
        // The intact German file is needed here: without it the expected answers would be the
        // English ones, and the fallback from de_AT to de would not be seen.
        QVERIFY(installQm(QStringLiteral("axis_de"), base(), QStringLiteral("axis_errors_de.qm")));
        QVERIFY(writeFile(QDir(base()).filePath(QStringLiteral("axis_errors_de_AT.qm")),
                          QByteArray("not a .qm file")));
        OxErrTranslations translations(QStringLiteral("de_AT"));
        QCOMPARE(translations.getErrorText(0x300401), QStringLiteral("Antrieb nicht bereit"));
        QCOMPARE(translations.getModuleName(0x300401), QStringLiteral("Achssteuerung"));
    }

    // The translation file beside the catalogue the database reads.
    void locations_data()
    {
        // These are keywords, not paths: locations() turns catalogueIn into file moves and qmIn
        // into a folder. Any other word leaves the catalogue where it is or installs the .qm file
        // in "base".
        QTest::addColumn<QString>("catalogueIn");
        QTest::addColumn<QString>("qmIn");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("appl, base has none") << "appl"
                                             << "appl"
                                             << "Antrieb nicht bereit";
        QTest::newRow("base and appl: beside base") << "both"
                                                    << "base"
                                                    << "Antrieb nicht bereit";
        // The database takes the catalogue in "base" when both have one, so a translation beside
        // the copy in "appl" is not used and the text stays English.
        QTest::newRow("base and appl: not beside appl") << "both"
                                                        << "appl"
                                                        << "Drive not ready";
        QTest::newRow("second directory of base") << "base2"
                                                  << "base2"
                                                  << "Antrieb nicht bereit";
        QTest::newRow("catalogue without .err") << "bare"
                                                << "base"
                                                << "Antrieb nicht bereit";
    }

    void locations()
    {
        QFETCH(QString, catalogueIn);
        QFETCH(QString, qmIn);
        QFETCH(QString, errorText);
        const QString catalogue = QStringLiteral("0x00300000.err");
        const QString second = m_root->filePath(QStringLiteral("base2"));
        QVERIFY(QDir().mkpath(second));
        // Replaces the value from init by a list of two folders, joined with the platform's
        // separator (':' on Unix, ';' on Windows). The second folder is empty unless a row moves
        // the catalogue there.
        qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(base() + QDir::listSeparator() + second));
        const QString inBase = QDir(base()).filePath(catalogue);
        // Renaming takes the catalogue away from "base", so it can only be found in the new place;
        // "both" copies instead, so that the two locations compete.
        if (catalogueIn == QLatin1String("appl") || catalogueIn == QLatin1String("base2"))
            QVERIFY(QFile::rename(
                inBase,
                QDir(catalogueIn == QLatin1String("appl") ? appl() : second).filePath(catalogue)));
        else if (catalogueIn == QLatin1String("both"))
            QVERIFY(QFile::copy(inBase, QDir(appl()).filePath(catalogue)));
        else if (catalogueIn == QLatin1String("bare"))
            QVERIFY(QFile::rename(inBase, QDir(base()).filePath(QStringLiteral("0x00300000"))));
        const QString qmDir = qmIn == QLatin1String("appl")    ? appl()
                              : qmIn == QLatin1String("base2") ? second
                                                               : base();
        QVERIFY(installQm(QStringLiteral("axis_de"), qmDir, QStringLiteral("axis_errors_de.qm")));

        OxErrTranslations translations(QStringLiteral("de"));
        QCOMPARE(translations.getErrorText(0x300401), errorText);
    }

    // Copies share what was read; an object of its own reads afresh. A
    // translation file is read once, at the first question about its module.
    void copiesShareWhatWasRead()
    {
        QVERIFY(installQm(QStringLiteral("axis_de"), base(), QStringLiteral("axis_errors_de.qm")));
        OxErrTranslations first(QLocale(QLocale::German, QLocale::Germany));
        // Copied before any question is asked, so the copy can only know the German texts later if
        // it shares what the first object reads, not a snapshot of it.
        OxErrTranslations copy(first);
        OxErrTranslations assigned(QStringLiteral("fr"));
        assigned = first;
        QCOMPARE(assigned.locale(), first.locale());
        QCOMPARE(first.getErrorText(0x300401), QStringLiteral("Antrieb nicht bereit"));
        QVERIFY(QFile::remove(QDir(base()).filePath(QStringLiteral("axis_errors_de.qm"))));
        QCOMPARE(copy.getErrorText(0x300402), QStringLiteral("Drive overtemperature"));
        // The .qm file is gone by now; an object that had to read for itself would answer "Axis
        // control".
        QCOMPARE(assigned.getModuleName(0x300401), QStringLiteral("Achssteuerung"));
        OxErrTranslations fresh(QStringLiteral("de"));
        QCOMPARE(fresh.getErrorText(0x300401), QStringLiteral("Drive not ready"));
        // Self-assignment must not drop the shared data: with the file removed, the German text
        // could not be read again and the next check would get English.
        assigned = assigned;
        QCOMPARE(assigned.getErrorText(0x300401), QStringLiteral("Antrieb nicht bereit"));
    }

    // Answered through a given database: its answers, its cache.
    void throughADatabase()
    {
        QVERIFY(installQm(QStringLiteral("axis_de"), base(), QStringLiteral("axis_errors_de.qm")));
        OxErrDataBase database;
        OxErrTranslations translations(QLocale(QStringLiteral("de")), database);
        QCOMPARE(translations.getErrorText(0x300401), QStringLiteral("Antrieb nicht bereit"));
        // The database's cached module answers after its file is gone; the
        // translation file was read with it.
        QVERIFY(QFile::remove(QDir(base()).filePath(QStringLiteral("0x00300000.err"))));
        // The database itself answers in the catalogue's language even after a translations object
        // has used it; translating is left to OxErrTranslations.
        QCOMPARE(database.getErrorText(0x300401), QStringLiteral("Drive not ready"));
        QCOMPARE(translations.getModuleName(0x300401), QStringLiteral("Achssteuerung"));
    }
};

// Makes a main with a QCoreApplication, so the tests need no display. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
