// Public error headers as their makers wrote them, annotated with one block
// and nothing else changed in C, through check and fix, with gcc -m32 as the
// judge: fix makes every fix in one run and none after it, leaves only what
// no fix can know, never changes what C gives a define unless asked and
// then names it, and the fixed header files each error at the value C gives
// it.

#include "cheadermodel.h"
#include "headerdiagnosis.h"
#include "headerfixer.h"

#include "header/oxerrparseraccess.h"
#include "oxerrtestcoracle.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtTest/QtTest>

using namespace OxErrTool;

namespace {

// The header with its error defines, from the first define named first to
// the last named last, in one global block, each after a text line: the
// define's own comment where it has one, else its name.
QByteArray faithful(const QByteArray& original, const QString& moduleCode, const QString& first,
                    const QString& last)
{
    const QList<QByteArray> lines = original.split('\n');
    static const QRegularExpression define(QStringLiteral("^\\s*#\\s*define\\s+(\\w+)\\s+(.*)$"));
    static const QRegularExpression comment(QStringLiteral("/\\*\\s*(.*?)\\s*\\*/"));
    int from = -1;
    int to = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = define.match(QString::fromLatin1(lines.at(i)));
        if (match.hasMatch() && match.captured(1) == first && from < 0)
            from = i;
        if (match.hasMatch() && match.captured(1) == last)
            to = i;
    }
    if (from < 0 || to < from)
        return QByteArray();
    QByteArray result = "//**ModuleCode:" + moduleCode.toLatin1() + '\n';
    for (int i = 0; i < lines.size(); ++i) {
        if (i == from)
            result += "//**ErrBeginGlobalErrorCodes\n";
        const QRegularExpressionMatch match = define.match(QString::fromLatin1(lines.at(i)));
        if (i >= from && i <= to && match.hasMatch()) {
            const QRegularExpressionMatch text = comment.match(match.captured(2));
            const QString words = text.hasMatch() && !text.captured(1).isEmpty()
                                      ? text.captured(1)
                                      : match.captured(1);
            result += "//**Text:" + words.toLatin1() + '\n';
        }
        result += lines.at(i);
        if (i + 1 < lines.size())
            result += '\n';
        if (i == to)
            result += "//**ErrEndErrorCodes\n";
    }
    return result;
}

HeaderDiagnosis diagnose(const QByteArray& header)
{
    OxErrHeaderFileParser parser;
    return diagnoseHeaderText(header, QStringLiteral("faithful.h"), parser);
}

QSet<QString> kindsOf(const HeaderDiagnosis& diagnosis)
{
    QSet<QString> kinds;
    for (const Diagnostic& d : diagnosis.diagnostics)
        kinds.insert(d.kind);
    return kinds;
}

// Where a fix is known but left for the author's say.
bool waitsForTheAuthor(const Fix& fix, const FixChoices& choices)
{
    return (fix.changesCMeaning() && !choices.changeCTypes) ||
           (fix.needsChoice() && choices.reading == ValueReading::Unchosen);
}

QString describe(const QList<Diagnostic>& findings)
{
    QStringList lines;
    for (const Diagnostic& d : findings)
        lines << QStringLiteral("%1: %2 [%3]").arg(d.line).arg(d.text, d.kind);
    return lines.mid(0, 5).join(QLatin1Char('\n'));
}

} // namespace

class TestFaithfulHeaders : public QObject
{
    Q_OBJECT

private slots:
    void fixKeepsWhatCMeans_data();
    void fixKeepsWhatCMeans();
};

void TestFaithfulHeaders::fixKeepsWhatCMeans_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Headers of another system are read without their #include lines.
    QTest::addColumn<bool>("ownIncludes");
    QTest::addColumn<bool>("decimalAndTypes");

    const QString mingw = QStringLiteral("/usr/share/mingw-w64/include/");
    const struct
    {
        const char* name;
        QString path;
        const char* package;
        const char* first;
        const char* last;
        bool ownIncludes;
    } headers[] = {{"errno-base", QStringLiteral("/usr/include/asm-generic/errno-base.h"),
                    "linux-libc-dev", "EPERM", "ERANGE", true},
                   {"errno", QStringLiteral("/usr/include/asm-generic/errno.h"), "linux-libc-dev",
                    "EDEADLK", "EHWPOISON", true},
                   {"ext2", QStringLiteral("/usr/include/ext2fs/ext2_err.h"), "libext2fs-dev",
                    "EXT2_ET_BASE", "EXT2_ET_EXTERNAL_JOURNAL_NOSUPP", true},
                   {"krb5", QStringLiteral("/usr/include/krb5/krb5.h"), "libkrb5-dev",
                    "KRB5KDC_ERR_NONE", "KRB524_KRB4_DISABLED", true},
                   {"bugcodes", mingw + QStringLiteral("bugcodes.h"), "mingw-w64-common",
                    "WINDOWS_NT_BANNER", "ATTEMPTED_EXECUTE_OF_NOEXECUTE_MEMORY", false},
                   {"ntstatus", mingw + QStringLiteral("ntstatus.h"), "mingw-w64-common",
                    "STATUS_WAIT_0", "STATUS_VHD_DIFFERENCING_CHAIN_ERROR_IN_PARENT", false},
                   {"winerror", mingw + QStringLiteral("winerror.h"), "mingw-w64-common",
                    "ERROR_SUCCESS", "DWRITE_E_TOOMANYDOWNLOADS", false}};
    for (const auto& header : headers) {
        for (const bool decimalAndTypes : {false, true})
            QTest::addRow("%s%s", header.name,
                          decimalAndTypes ? ", --values decimal --change-c-types" : "")
                << header.path << QString::fromLatin1(header.package)
                << QString::fromLatin1(header.first) << QString::fromLatin1(header.last)
                << header.ownIncludes << decimalAndTypes;
    }
}

void TestFaithfulHeaders::fixKeepsWhatCMeans()
{
    QFETCH(QString, path);
    QFETCH(QString, package);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, ownIncludes);
    QFETCH(bool, decimalAndTypes);

    const bool required = qEnvironmentVariableIsSet("OXERR_REQUIRE_C_ORACLE");
    const QString missing = !QFileInfo::exists(path)
                                ? QStringLiteral("%1 is missing (Debian: %2)").arg(path, package)
                                : OxErrTest::gccMissing();
    if (!missing.isEmpty()) {
        if (required)
            QFAIL(qPrintable(missing));
        QSKIP(qPrintable(missing));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    const QByteArray header = faithful(original, QStringLiteral("0x00300000"), first, last);
    QVERIFY2(!header.isEmpty(), "the header's first and last error defines are not found");

    FixChoices choices;
    if (decimalAndTypes) {
        choices.reading = ValueReading::Decimal;
        choices.changeCTypes = true;
    }
    const HeaderDiagnosis diagnosis = diagnose(header);
    HeaderDiagnosis left;
    const FixedHeader fixed =
        fixHeaderCompletely(diagnosis, QStringLiteral("faithful.h"), choices, left);

    // One run makes every fix: fixing its result changes nothing.
    HeaderDiagnosis again;
    const FixedHeader refixed =
        fixHeaderCompletely(left, QStringLiteral("faithful.h"), choices, again);
    QCOMPARE(refixed.made, 0);
    QCOMPARE(refixed.content, fixed.content);

    // Nothing appears after the fix that check did not tell before it.
    const QSet<QString> newKinds = kindsOf(left) - kindsOf(diagnosis);
    QVERIFY2(newKinds.isEmpty(), qPrintable(QStringList(newKinds.values()).join(QLatin1Char(' '))));

    // What is left is what no fix can know, or waits for the author's say,
    // and says what the author does.
    QList<Diagnostic> knowable;
    QList<Diagnostic> unadvised;
    for (const Diagnostic& d : left.diagnostics) {
        if (d.severity != Diagnostic::Error)
            continue;
        if (d.fix.action != Fix::None && !waitsForTheAuthor(d.fix, choices))
            knowable << d;
        if (d.fix.advice.isEmpty())
            unadvised << d;
    }
    QVERIFY2(knowable.isEmpty(), qPrintable(describe(knowable)));
    QVERIFY2(unadvised.isEmpty(), qPrintable(describe(unadvised)));

    // gcc -m32 gives every define of the fixed header the value and sign it
    // gave it in the original, but for the changes fix names.
    const CHeaderModel model(headerLines(header));
    QStringList symbols;
    for (const CDefine& define : model.objectDefines()) {
        if (define.active && define.certain && model.isDefined(define.symbol) &&
            model.defineAt(define.line).known)
            symbols << define.symbol;
    }
    symbols.removeDuplicates();
    const auto forGcc = [&](const QByteArray& text) {
        return ownIncludes ? text : OxErrTest::withoutIncludes(text);
    };
    QString error;
    const QHash<QString, OxErrTest::CValueSeen> before =
        OxErrTest::gccValues(forGcc(header), symbols, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QHash<QString, OxErrTest::CValueSeen> after =
        OxErrTest::gccValues(forGcc(fixed.content), symbols, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QSet<QString> named;
    for (const QString& change : fixed.cChanges)
        named.insert(change.section(QLatin1Char(' '), 0, 0));
    QStringList changed;
    for (const QString& symbol : qAsConst(symbols)) {
        if (!(before.value(symbol) == after.value(symbol)) && !named.contains(symbol))
            changed << QStringLiteral("%1: %2 to %3")
                           .arg(symbol, before.value(symbol).value, after.value(symbol).value);
    }
    QVERIFY2(changed.isEmpty(), qPrintable(changed.mid(0, 10).join(QLatin1String("; "))));
    QVERIFY(!decimalAndTypes || fixed.keptCMeaning == 0);

    // The fixed header files each error at the bits of what C gives it, but
    // for the decimal-looking values left to the author's choice.
    QSet<QString> unchosen;
    for (const Diagnostic& d : left.diagnostics) {
        if (d.kind == QLatin1String("decimal"))
            unchosen.insert(d.text.section(QLatin1Char(' '), 3, 3));
    }
    OxErrHeaderFileParser parser;
    diagnoseHeaderText(fixed.content, QStringLiteral("faithful.h"), parser);
    QStringList misfiled;
    int filed = 0;
    for (const OxErrSubModule& subModule : OxErrParserAccess::module(parser).subModules) {
        for (const OxErrSymbolText& entry : subModule.errorCodes) {
            ++filed;
            if (!before.contains(entry.symbol) || unchosen.contains(entry.symbol))
                continue;
            const quint32 bits =
                quint32(before.value(entry.symbol).value.toLongLong() & Q_INT64_C(0xFFFFFFFF));
            if (quint32(entry.code) != bits)
                misfiled << QStringLiteral("%1 at 0x%2, C: 0x%3")
                                .arg(entry.symbol)
                                .arg(quint32(entry.code), 8, 16, QLatin1Char('0'))
                                .arg(bits, 8, 16, QLatin1Char('0'));
        }
    }
    QVERIFY(filed > 0 || !decimalAndTypes);
    QVERIFY2(misfiled.isEmpty(), qPrintable(misfiled.mid(0, 10).join(QLatin1String("; "))));
}

QTEST_GUILESS_MAIN(TestFaithfulHeaders)

#include "tst_faithfulheaders.moc"
