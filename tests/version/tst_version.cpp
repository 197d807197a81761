// The version-identification text as a caller of the shared library sees it,
// and its what-string in the library file.

#include <oxerr/oxerrversion.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

class TestVersion : public QObject
{
    Q_OBJECT

private slots:
    void sameStaticText();
    void eightLines();
    void lineFormats_data();
    void lineFormats();
    void whatStringInLibraryFile();
};

namespace {

QList<QByteArray> versionLines()
{
    return QByteArray(oxVerGetVersion()).split('\n');
}

} // namespace

void TestVersion::sameStaticText()
{
    const char* first = oxVerGetVersion();
    const char* second = oxVerGetVersion();
    QVERIFY(first != nullptr);
    // Given as const char pointers, QCOMPARE would compare the characters; the casts make it
    // compare addresses, so a second copy of the same text fails.
    QCOMPARE(static_cast<const void*>(second), static_cast<const void*>(first));
}

void TestVersion::eightLines()
{
    const QByteArray text(oxVerGetVersion());
    QCOMPARE(text.count('\n'), 7);
    QVERIFY(text.startsWith("@(#) $program_version_id:\n"));
    QVERIFY(text.endsWith("\noxerr"));
    const QList<QByteArray> lines = versionLines();
    // A failed QCOMPARE leaves the function, so the at() calls below stay in range.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(5), QByteArray());
    QCOMPARE(lines.at(6), QByteArray("Corvane"));
    QCOMPARE(lines.at(7), QByteArray("oxerr"));
}

void TestVersion::lineFormats_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("1 marker") << 0 << QStringLiteral("@\\(#\\) \\$program_version_id:");
    QTest::newRow("2 version") << 1 << QStringLiteral("\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d");
    // The full build version: the version, a point and a three-digit build number.
    QTest::newRow("3 build version")
        << 2
        << QRegularExpression::escape(QString::fromLatin1(versionLines().value(1))) +
               QStringLiteral("\\.\\d{3}");
    QTest::newRow("4 build date")
        << 3
        << QStringLiteral("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [1-9]\\d? \\d{4}");
    QTest::newRow("5 build time") << 4 << QStringLiteral("([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d");
}

void TestVersion::lineFormats()
{
    QFETCH(int, line);
    QFETCH(QString, pattern);

    const QString text = QString::fromLatin1(versionLines().value(line));
    // Anchoring makes the pattern cover the whole line; without it x12:00:00 would pass as a time.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    QVERIFY2(expression.match(text).hasMatch(), qPrintable(text));
}

void TestVersion::whatStringInLibraryFile()
{
    const QList<QByteArray> lines = versionLines();
    QFile library(QStringLiteral(OXERR_LIBRARY_FILE));
    QVERIFY2(library.open(QIODevice::ReadOnly), qPrintable(library.fileName()));
    const QByteArray contents = library.readAll();
    QVERIFY(contents.contains("@(#) $program_version_id:\n" + lines.at(1) + '\n'));
}

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
