/*
 * Turns diagnoses into machine-readable findings. add() is called for each header and builds two
 * records per shown diagnostic in one pass, one for the plain JSON array and one for the SARIF
 * results, and notes its kind. writeJson() and writeSarif() then write what has gathered without
 * changing it; the SARIF form lists as rules only kinds that occurred. Calls to add() must
 * therefore come before the writing.
 */
#include "findingsdocument.h"

#include "findingkind.h"
#include "headerdiagnosis.h"
#include "output.h"

#include <oxerr/oxerrversion.h>

#include <QtCore/QJsonObject>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

namespace OxErrTool {
namespace {

// The two words serve as the JSON severity and as the SARIF level, which knows the same names, so
// changing one here changes both formats. Whatever is not Error becomes a warning.
QString severityName(Diagnostic::Severity severity)
{
    return severity == Diagnostic::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

// The fix as the lines it changes: a replacement within the line, or the
// line moved after another.
QJsonObject fixJson(const Diagnostic& d, int leading)
{
    QJsonObject fix{{QStringLiteral("advice"), d.fix.advice}};
    if (d.fix.action == Fix::Replace) {
        // The fix's start counts from 0 and leaves out the leading characters, the column counts
        // from 1. With leading 4 and start 4 the column is 4 + 4 + 1 = 9.
        fix.insert(QStringLiteral("column"), leading + d.fix.start + 1);
        fix.insert(QStringLiteral("length"), d.fix.length);
        fix.insert(QStringLiteral("replacement"), d.fix.replacement);
        // Where two readings are possible, "replacement" and "decimalReplacement" hold the same
        // text. A program that reads only "replacement" thus takes the decimal reading.
        if (d.fix.needsChoice()) {
            fix.insert(QStringLiteral("decimalReplacement"), d.fix.replacement);
            fix.insert(QStringLiteral("hexReplacement"), d.fix.hexReplacement);
        }
    } else if (d.fix.action == Fix::MoveAfter) {
        fix.insert(QStringLiteral("moveAfterLine"), d.fix.target);
    }
    return fix;
}

QJsonObject location(const QString& file, int line, int column)
{
    QJsonObject physical{
        {QStringLiteral("artifactLocation"), QJsonObject{{QStringLiteral("uri"), file}}}};
    if (line > 0) {
        QJsonObject region{{QStringLiteral("startLine"), line}};
        if (column > 0)
            region.insert(QStringLiteral("startColumn"), column);
        physical.insert(QStringLiteral("region"), region);
    }
    return QJsonObject{{QStringLiteral("physicalLocation"), physical}};
}

// Needs a Replace fix and a line above 0, which add() tests before calling. The end column is the
// one after the last deleted character: leading 4, start 4 and length 2 give columns 9 to 11,
// which deletes columns 9 and 10. With no end line given, the region stays within its start line.
QJsonObject sarifFix(const QString& file, const Diagnostic& d, int leading)
{
    QJsonObject deleted{{QStringLiteral("startLine"), d.line},
                        {QStringLiteral("startColumn"), leading + d.fix.start + 1},
                        {QStringLiteral("endColumn"), leading + d.fix.start + d.fix.length + 1}};
    const QJsonObject replacement{{QStringLiteral("deletedRegion"), deleted},
                                  {QStringLiteral("insertedContent"),
                                   QJsonObject{{QStringLiteral("text"), d.fix.replacement}}}};
    const QJsonObject change{
        {QStringLiteral("artifactLocation"), QJsonObject{{QStringLiteral("uri"), file}}},
        {QStringLiteral("replacements"), QJsonArray{replacement}}};
    return QJsonObject{
        {QStringLiteral("description"), QJsonObject{{QStringLiteral("text"), d.fix.advice}}},
        {QStringLiteral("artifactChanges"), QJsonArray{change}}};
}

} // namespace

void FindingsDocument::add(const QString& file, const HeaderDiagnosis& diagnosis,
                           const FindingOptions& options)
{
    for (const Diagnostic& d : diagnosis.diagnostics) {
        // A diagnostic that the options hide enters neither array nor the set of kinds, so no
        // SARIF rule appears for it either.
        if (!options.shows(d))
            continue;
        // The severity is asked of the options, not read from the diagnostic, so both records
        // carry the one that holds for this run.
        const QString severity = severityName(options.severity(d));
        // The fix's column counts from the line as written, as the finding's.
        const int leading = d.column > 0 && d.start >= 0 ? d.column - 1 - d.start : 0;
        QJsonObject finding{
            {QStringLiteral("file"), file},       {QStringLiteral("line"), d.line},
            {QStringLiteral("column"), d.column}, {QStringLiteral("severity"), severity},
            {QStringLiteral("kind"), d.kind},     {QStringLiteral("message"), d.text}};
        // Advice without an action is kept too: the "fix" object then holds only the advice.
        if (d.fix.action != Fix::None || !d.fix.advice.isEmpty())
            finding.insert(QStringLiteral("fix"), fixJson(d, leading));
        m_findings.append(finding);

        // An empty kind stays empty in the JSON finding but becomes "io" here, as a result needs a
        // rule to refer to.
        QJsonObject result{
            {QStringLiteral("ruleId"), d.kind.isEmpty() ? QStringLiteral("io") : d.kind},
            {QStringLiteral("level"), severity},
            {QStringLiteral("message"),
             QJsonObject{{QStringLiteral("text"), findingText(d, options)}}},
            {QStringLiteral("locations"), QJsonArray{location(file, d.line, d.column)}}};
        // SARIF fixes replace regions; a choice between two or a moved line
        // is told in the message only.
        if (d.fix.action == Fix::Replace && !d.fix.needsChoice() && d.line > 0)
            result.insert(QStringLiteral("fixes"), QJsonArray{sarifFix(file, d, leading)});
        m_results.append(result);
        // Must use the same fallback as ruleId above, since writeSarif() picks its rules by this
        // set.
        m_kinds.insert(d.kind.isEmpty() ? QStringLiteral("io") : d.kind);
    }
}

void FindingsDocument::writeJson(QTextStream& out) const
{
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function of the same name.
    OxErrTool::writeJson(out, m_findings);
}

void FindingsDocument::writeSarif(QTextStream& out) const
{
    QJsonArray rules;
    // Walking the table of kinds and not the set gives the rules a fixed order; a QSet has none,
    // and the output could differ from run to run.
    for (const FindingKind& kind : findingKinds()) {
        if (!m_kinds.contains(QLatin1String(kind.name)))
            continue;
        rules.append(QJsonObject{
            {QStringLiteral("id"), QLatin1String(kind.name)},
            {QStringLiteral("shortDescription"),
             QJsonObject{{QStringLiteral("text"), QLatin1String(kind.about)}}},
            {QStringLiteral("defaultConfiguration"),
             QJsonObject{{QStringLiteral("level"),
                          kind.isError() ? QStringLiteral("error") : QStringLiteral("warning")}}}});
    }
    if (m_kinds.contains(QStringLiteral("io")))
        rules.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("io")},
            {QStringLiteral("shortDescription"),
             QJsonObject{{QStringLiteral("text"), QStringLiteral("a file that cannot be read")}}}});
    // The version is the second line of the text. value(1) gives an empty string where there is no
    // such line, while at(1) would be out of range.
    const QStringList version = QString::fromLatin1(oxVerGetVersion()).split(QLatin1Char('\n'));
    const QJsonObject driver{{QStringLiteral("name"), QStringLiteral("oxerr")},
                             {QStringLiteral("version"), version.value(1)},
                             {QStringLiteral("rules"), rules}};
    const QJsonObject run{{QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
                          {QStringLiteral("results"), m_results}};
    const QJsonObject log{{QStringLiteral("$schema"),
                           QStringLiteral("https://json.schemastore.org/sarif-2.1.0.json")},
                          {QStringLiteral("version"), QStringLiteral("2.1.0")},
                          {QStringLiteral("runs"), QJsonArray{run}}};
    OxErrTool::writeJson(out, log);
}

} // namespace OxErrTool
