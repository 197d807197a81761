/*
 * Turns a header into a list of findings and prints them. Both entry points, for a file and for
 * bytes in memory, end in diagnoseDevice, which reads the content whole, runs the parser over the
 * device with a HeaderLinter beside it, then adds the columns and sorts by line. Findings keep the
 * severity they were made with; options come in when they are reported or asked about. report goes
 * over the list twice, first to size the groups and then to print, since a group's note gives its
 * total before the group is over.
 */
#include "headerdiagnosis.h"

#include "console.h"
#include "inputfile.h"

#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QPair>

#include <algorithm>
#include <limits>

namespace OxErrTool {
namespace {

// Findings of one cause in one block shown before the rest is summed up.
constexpr int GroupShown = 3;

using Group = QPair<int, QString>;

// The column of each finding in the line as written: the linter sees the
// line trimmed.
void setColumns(QList<Diagnostic>& diagnostics, const QByteArray& content)
{
    const QList<QByteArray> lines = headerLines(content);
    for (Diagnostic& d : diagnostics) {
        // Findings without a place in their line keep the column they have. The upper bound also
        // covers content that was cleared because the device could not be rewound.
        if (d.start < 0 || d.line <= 0 || d.line > lines.size())
            continue;
        // Decoded before counting, so that the column counts QChars and not the bytes of UTF-8.
        const QString text = QString::fromUtf8(lines.at(d.line - 1));
        int leading = 0;
        while (leading < text.size() && text.at(leading).isSpace())
            ++leading;
        // start counts from 0 in the trimmed line, column from 1 in the written one: two leading
        // blanks and a start of 8 give column 11.
        d.column = leading + d.start + 1;
    }
}

} // namespace

bool HeaderDiagnosis::hasErrors() const
{
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Diagnostic::Error; });
}

bool HeaderDiagnosis::annotated() const
{
    // Answered from the finding that HeaderLinter::finish adds after a complete parse, so a
    // diagnosis without that finding, such as one of a header that did not open, answers true.
    return std::none_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) {
        return d.kind == QLatin1String(findingKind(Finding::Unannotated).name);
    });
}

bool HeaderDiagnosis::hasWarnings() const
{
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Diagnostic::Warning; });
}

bool HeaderDiagnosis::fails(const FindingOptions& options) const
{
    // hasErrors goes by the severity a finding was made with, this by the one the options give it.
    // Whether the options show the finding is not asked here.
    return std::any_of(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& d) {
        return options.severity(d) == Diagnostic::Error;
    });
}

// The console report and the SARIF messages both take their words from here.
QString findingText(const Diagnostic& finding, const FindingOptions& options)
{
    QString text = finding.text;
    if (!finding.fix.advice.isEmpty())
        text += QStringLiteral("; ") + finding.fix.advice;
    const QString tag = options.kindTag(finding);
    if (!tag.isEmpty())
        text += QLatin1Char(' ') + tag;
    return text;
}

void HeaderDiagnosis::report(Console& console, const QString& file,
                             const FindingOptions& options) const
{
    // How many of each group there are, to sum up those not shown.
    QHash<Group, int> groupSizes;
    QHash<Group, int> groupLast;
    // Counts what the second pass will meet, so hidden findings stay out of a note's total. The
    // list is in line order, which leaves each group's last line in groupLast.
    for (const Diagnostic& d : diagnostics) {
        if (!d.cause.isEmpty() && options.shows(d)) {
            const Group group(d.groupLine, d.cause);
            ++groupSizes[group];
            groupLast[group] = d.line;
        }
    }
    QHash<Group, int> groupShown;
    // Only errors count towards the limit, as in gcc's -fmax-errors.
    int errorsShown = 0;
    int leftOut = 0;
    for (const Diagnostic& d : diagnostics) {
        if (!options.shows(d))
            continue;
        const bool error = options.severity(d) == Diagnostic::Error;
        const QString severity = error ? QStringLiteral("error") : QStringLiteral("warning");
        // Past the limit everything is left out, grouped or not.
        if (options.maxErrors > 0 && errorsShown >= options.maxErrors) {
            ++leftOut;
            // Left out of the text, but still handed to the console's count.
            console.countFinding(severity);
            continue;
        }
        if (!d.cause.isEmpty()) {
            const Group group(d.groupLine, d.cause);
            // In a group of five, the first three are printed, the fourth gives way to the note "2
            // more ..." at its line, and the fifth is counted without a word.
            const int seen = groupShown[group]++;
            if (seen == GroupShown) {
                const int more = groupSizes.value(group) - GroupShown;
                console.diagnostic(file, d.line, 0, QStringLiteral("note"),
                                   QStringLiteral("%1 more %2 (lines %3-%4)")
                                       .arg(more)
                                       .arg(d.cause)
                                       .arg(d.line)
                                       .arg(groupLast.value(group)));
            }
            if (seen >= GroupShown) {
                console.countFinding(severity);
                continue;
            }
        }
        // Reached only by findings printed in full, so errors summed up in a note use up nothing
        // of the limit.
        if (error)
            ++errorsShown;
        console.diagnostic(file, d.line, d.column, severity, findingText(d, options));
    }
    if (leftOut > 0)
        console.diagnostic(
            file, 0, 0, QStringLiteral("note"),
            QStringLiteral("%1 more finding%2 left out (--max-errors 0 shows all)")
                .arg(leftOut)
                .arg(leftOut == 1 ? QStringLiteral(" is") : QStringLiteral("s are")));
}

void HeaderDiagnosis::report(Console& console, const QString& file, bool showWarnings,
                             bool warningsAsErrors) const
{
    FindingOptions options;
    options.showWarnings = showWarnings;
    options.warningsAsErrors = warningsAsErrors;
    report(console, file, options);
}

namespace {

HeaderDiagnosis diagnoseDevice(QIODevice& device, const QString& name,
                               OxErrHeaderFileParser& parser)
{
    HeaderDiagnosis result;
    result.opened = true;
    // Read first: the linter asks what C makes of the whole header.
    result.content = device.readAll();
    // The parser reads the same device again from its start. Where that cannot be done the content
    // goes too, so that the linter does not speak of lines the parser is not given.
    if (!device.seek(0))
        result.content.clear();
    HeaderLinter linter(result.content);
    // The linter words the parser's failures itself, at their lines.
    QString parserMessage;
    result.parsed = OxErrParserAccess::parseHeader(parser, device, name, &linter, parserMessage);
    // Must come before the findings are fetched: finish closes a block still being dropped,
    // settles the fixes of zero values and adds what concerns the whole header.
    linter.finish(result.parsed, parser.isValid());
    result.diagnostics = linter.diagnostics();
    // The one stop that no line explains.
    if (!result.parsed && !linter.stopped())
        result.diagnostics.append(
            finding(Finding::Memory, 0,
                    QStringLiteral("not enough memory to read the header; reading stopped")));
    setColumns(result.diagnostics, result.content);

    // Some findings are made late for earlier lines, such as a block without an end marker. The
    // sort is stable, so findings of one line keep the order in which they were made.
    std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         const auto order = [](int line) {
                             return line > 0 ? line : std::numeric_limits<int>::max();
                         };
                         return order(a.line) < order(b.line);
                     });
    return result;
}

} // namespace

HeaderDiagnosis diagnoseHeader(InputFile& input, OxErrHeaderFileParser& parser)
{
    QString reason;
    if (!input.open(reason)) {
        // A header that does not open gives one error without a line, and opened and parsed stay
        // false.
        HeaderDiagnosis result;
        result.diagnostics.append(Diagnostic{Diagnostic::Error, 0, reason});
        return result;
    }
    return diagnoseDevice(input.device(), input.parseName(), parser);
}

HeaderDiagnosis diagnoseHeaderText(const QByteArray& content, const QString& name,
                                   OxErrHeaderFileParser& parser)
{
    // A buffer can be rewound, which diagnoseDevice needs between its own read and the parser's.
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return diagnoseDevice(buffer, name, parser);
}

} // namespace OxErrTool
