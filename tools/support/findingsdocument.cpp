#include "findingsdocument.h"

#include "findingkind.h"
#include "headerdiagnosis.h"
#include "inputfile.h"
#include "output.h"
#include "toolversion.h"

#include <QtCore/QDir>
#include <QtCore/QJsonObject>
#include <QtCore/QTextStream>
#include <QtCore/QUrl>

namespace OxErrTool {
namespace {

// The rule of the findings without a kind: a file that cannot be read as a
// header.
const QLatin1String InputRule("io");
// Relative paths are relative to the working directory of the run.
const QLatin1String WorkingDirectory("%SRCROOT%");
// The project has no web page: the manual page, made from the tool's own
// help, is the documentation that every installation of the tool carries.
const QLatin1String InformationUri("man:oxerr(1)");
const QLatin1String SchemaUri("https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
                              "sarif-schema-2.1.0.json");

QJsonObject textObject(const QString& text)
{
    return QJsonObject{{QStringLiteral("text"), text}};
}

QString severityName(Diagnostic::Severity severity)
{
    return severity == Diagnostic::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

// The fix as the lines it changes: a replacement within the line, or the
// line moved after another (with the text line that goes along).
QJsonObject fixJson(const Diagnostic& d, int leading)
{
    QJsonObject fix{{QStringLiteral("advice"), d.fix.advice}};
    if (d.fix.action == Fix::Replace) {
        fix.insert(QStringLiteral("column"), leading + d.fix.start + 1);
        fix.insert(QStringLiteral("length"), d.fix.length);
        fix.insert(QStringLiteral("replacement"), d.fix.replacement);
        if (d.fix.needsChoice()) {
            fix.insert(QStringLiteral("decimalReplacement"), d.fix.replacement);
            fix.insert(QStringLiteral("hexReplacement"), d.fix.hexReplacement);
        }
        // Made by fix only with --change-c-types.
        if (d.fix.changesCMeaning())
            fix.insert(QStringLiteral("cTypeChange"), d.fix.cChange);
    } else if (d.fix.action == Fix::MoveAfter) {
        fix.insert(QStringLiteral("moveAfterLine"), d.fix.target);
        if (d.fix.companion > 0)
            fix.insert(QStringLiteral("companionLine"), d.fix.companion);
    }
    return fix;
}

// As the system reads a path: Qt takes a leading ':' for its resources,
// the system for a file of the working directory.
bool isAbsoluteFilePath(const QString& path)
{
#ifdef Q_OS_WIN
    return !path.startsWith(QLatin1Char(':')) && QDir::isAbsolutePath(path);
#else
    return path.startsWith(QLatin1Char('/'));
#endif
}

QJsonObject artifactLocation(const QString& file, FindingsDocument::Source source)
{
    if (source == FindingsDocument::Source::StandardInput)
        return QJsonObject{
            {QStringLiteral("description"), textObject(QStringLiteral("standard input"))}};
    QJsonObject location{{QStringLiteral("uri"), fileUriReference(file)}};
    if (!isAbsoluteFilePath(QDir::cleanPath(file)))
        location.insert(QStringLiteral("uriBaseId"), WorkingDirectory);
    return location;
}

QJsonObject location(const QJsonObject& artifact, int line, int column)
{
    QJsonObject physical{{QStringLiteral("artifactLocation"), artifact}};
    if (line > 0) {
        QJsonObject region{{QStringLiteral("startLine"), line}};
        if (column > 0)
            region.insert(QStringLiteral("startColumn"), column);
        physical.insert(QStringLiteral("region"), region);
    }
    return QJsonObject{{QStringLiteral("physicalLocation"), physical}};
}

// The rules' order is the table's, the rule of findings without a kind last.
int ruleIndex(const QString& kind)
{
    if (kind.isEmpty())
        return findingKinds().size();
    const FindingKind* found = findingKind(kind);
    return found ? int(found->id) : -1;
}

QJsonArray rules()
{
    QJsonArray rules;
    for (const FindingKind& kind : findingKinds()) {
        const QString about = QLatin1String(kind.about);
        const QString help = QLatin1String(kind.help);
        QString sentence = about;
        sentence[0] = sentence.at(0).toUpper();
        rules.append(QJsonObject{
            {QStringLiteral("id"), QLatin1String(kind.name)},
            {QStringLiteral("shortDescription"), textObject(about)},
            {QStringLiteral("fullDescription"), textObject(sentence + QStringLiteral(". ") + help)},
            {QStringLiteral("help"), textObject(help)},
            {QStringLiteral("defaultConfiguration"),
             QJsonObject{{QStringLiteral("level"), severityName(kind.severity)}}}});
    }
    const QString help = QStringLiteral(
        "Name a header that exists and can be read; 'oxerr dump' and 'oxerr decompile' read "
        "compiled catalogues.");
    rules.append(QJsonObject{
        {QStringLiteral("id"), InputRule},
        {QStringLiteral("shortDescription"),
         textObject(QStringLiteral("a file that cannot be read as a header"))},
        {QStringLiteral("fullDescription"),
         textObject(QStringLiteral("A file that cannot be read as a header: missing, unreadable, "
                                   "too large, or a compiled catalogue. ") +
                    help)},
        {QStringLiteral("help"), textObject(help)},
        {QStringLiteral("defaultConfiguration"),
         QJsonObject{{QStringLiteral("level"), QStringLiteral("error")}}}});
    return rules;
}

QJsonObject region(int startLine, int startColumn, int endLine, int endColumn)
{
    return QJsonObject{{QStringLiteral("startLine"), startLine},
                       {QStringLiteral("startColumn"), startColumn},
                       {QStringLiteral("endLine"), endLine},
                       {QStringLiteral("endColumn"), endColumn}};
}

// A region replaced by text; without text, deleted.
QJsonObject replacement(const QJsonObject& deleted, const QString& text = QString())
{
    QJsonObject result{{QStringLiteral("deletedRegion"), deleted}};
    if (!text.isEmpty())
        result.insert(QStringLiteral("insertedContent"), textObject(text));
    return result;
}

QJsonObject sarifFix(const QJsonObject& artifact, const QString& description,
                     const QJsonArray& replacements)
{
    const QJsonObject change{{QStringLiteral("artifactLocation"), artifact},
                             {QStringLiteral("replacements"), replacements}};
    return QJsonObject{{QStringLiteral("description"), textObject(description)},
                       {QStringLiteral("artifactChanges"), QJsonArray{change}}};
}

// The text line of a moved alias as 'oxerr fix' moves it along: a plain
// comment, so that the define after the block does not take it.
QString plainComment(QString text)
{
    const int marker = text.indexOf(QLatin1String("//**"));
    const int colon = marker >= 0 ? text.indexOf(QLatin1Char(':'), marker) : -1;
    if (colon > marker)
        text.replace(marker, colon + 1 - marker, QStringLiteral("// "));
    return text;
}

// A line of a header as written: its text and the line break after it ("\n",
// "\r\n", or none at the end).
struct WrittenLine
{
    QString text;
    QString end;
};

// The lines of content; a line that is no valid UTF-8 is left null, since
// nobody could count its columns.
QList<WrittenLine> writtenLines(const QByteArray& content)
{
    QList<WrittenLine> lines;
    for (int from = 0; from < content.size();) {
        int next = content.indexOf('\n', from);
        QByteArray bytes = content.mid(from, next < 0 ? -1 : next - from);
        WrittenLine line;
        line.end = next < 0 ? QString() : QStringLiteral("\n");
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
            line.end.prepend(QLatin1Char('\r'));
        }
        line.text = QString::fromUtf8(bytes);
        if (line.text.toUtf8() != bytes)
            line.text = QString();
        lines.append(line);
        from = next < 0 ? content.size() : next + 1;
    }
    return lines;
}

// The alias's line, and its text line, deleted where they are and inserted
// after the target line, as 'oxerr fix' moves them. Nothing where a line is
// not there or is no valid UTF-8.
QJsonArray moveFix(const QJsonObject& artifact, const Diagnostic& d,
                   const QList<WrittenLine>& lines)
{
    const int companion = d.fix.companion;
    if (d.fix.target <= d.line || d.fix.target > lines.size() || companion < 0 ||
        companion >= d.line)
        return QJsonArray();
    QList<int> moved;
    if (companion > 0)
        moved << companion;
    moved << d.line;
    const WrittenLine& target = lines.at(d.fix.target - 1);
    if (target.text.isNull())
        return QJsonArray();
    // Inserted at the end of the target's text, before its line break: after
    // a last line without one, the moved lines bring theirs.
    QString inserted = target.end.isEmpty() ? QStringLiteral("\n") : target.end;
    QJsonArray replacements;
    for (int i = 0; i < moved.size(); ++i) {
        const WrittenLine& line = lines.at(moved.at(i) - 1);
        if (line.text.isNull())
            return QJsonArray();
        replacements.append(replacement(region(moved.at(i), 1, moved.at(i) + 1, 1)));
        inserted += moved.at(i) == companion ? plainComment(line.text) : line.text;
        if (i + 1 < moved.size() || target.end.isEmpty())
            inserted += line.end;
    }
    const int end = target.text.size() + 1;
    replacements.append(replacement(region(d.fix.target, end, d.fix.target, end), inserted));
    return QJsonArray{sarifFix(artifact, d.fix.advice, replacements)};
}

QJsonArray sarifFixes(const QJsonObject& artifact, const Diagnostic& d, int leading,
                      const QList<WrittenLine>& lines)
{
    if (d.line <= 0)
        return QJsonArray();
    if (d.fix.action == Fix::MoveAfter)
        return moveFix(artifact, d, lines);
    // As 'oxerr fix', which changes only a line that reads back to its bytes.
    if (d.fix.action != Fix::Replace ||
        (d.line <= lines.size() && lines.at(d.line - 1).text.isNull()))
        return QJsonArray();
    const int column = leading + d.fix.start + 1;
    const QJsonObject deleted = region(d.line, column, d.line, column + d.fix.length);
    if (!d.fix.needsChoice())
        return QJsonArray{
            sarifFix(artifact, d.fix.advice, QJsonArray{replacement(deleted, d.fix.replacement)})};
    // Which reading the author meant is theirs to say: one fix for each.
    return QJsonArray{
        sarifFix(artifact,
                 QStringLiteral("Decimal reading: write %1, the value a C compiler reads ('oxerr "
                                "fix --values decimal').")
                     .arg(d.fix.replacement),
                 QJsonArray{replacement(deleted, d.fix.replacement)}),
        sarifFix(artifact,
                 QStringLiteral("Hexadecimal reading: write %1, the value the catalogue holds "
                                "now ('oxerr fix --values hex').")
                     .arg(d.fix.hexReplacement),
                 QJsonArray{replacement(deleted, d.fix.hexReplacement)})};
}

} // namespace

QString fileUriReference(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (!isAbsoluteFilePath(clean))
        return QString::fromLatin1(QUrl::toPercentEncoding(clean, "/"));
    // A drive ("C:/x") follows the slash that begins the URI's path; a
    // Windows share ("//server/share") is the URI's host.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(clean, "/:"));
    return encoded.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") + encoded
                                                : QStringLiteral("file:///") + encoded;
}

HeaderDiagnosis refusedCompiledCatalogue()
{
    HeaderDiagnosis diagnosis;
    diagnosis.diagnostics.append(Diagnostic(Diagnostic::Error, 0,
                                            QStringLiteral("this is a compiled catalogue, not a "
                                                           "header")));
    return diagnosis;
}

FindingsDocument::Source FindingsDocument::sourceOf(const InputFile& input)
{
    return input.isStandardInput() ? Source::StandardInput : Source::Path;
}

void FindingsDocument::add(const QString& file, Source source, const HeaderDiagnosis& diagnosis,
                           const FindingOptions& options)
{
    const QJsonObject artifact = artifactLocation(file, source);
    const QList<WrittenLine> lines = writtenLines(diagnosis.content);
    for (const Diagnostic& d : diagnosis.diagnostics) {
        if (!options.shows(d))
            continue;
        const QString severity = severityName(options.severity(d));
        // The fix's column counts from the line as written, as the finding's.
        const int leading = d.column > 0 && d.start >= 0 ? d.column - 1 - d.start : 0;
        QJsonObject finding{
            {QStringLiteral("file"), file},       {QStringLiteral("line"), d.line},
            {QStringLiteral("column"), d.column}, {QStringLiteral("severity"), severity},
            {QStringLiteral("kind"), d.kind},     {QStringLiteral("message"), d.text}};
        if (d.fix.action != Fix::None || !d.fix.advice.isEmpty())
            finding.insert(QStringLiteral("fix"), fixJson(d, leading));
        m_findings.append(finding);

        QJsonObject result{
            {QStringLiteral("ruleId"), d.kind.isEmpty() ? QString(InputRule) : d.kind},
            {QStringLiteral("level"), severity},
            {QStringLiteral("message"), textObject(findingText(d, options))},
            {QStringLiteral("locations"), QJsonArray{location(artifact, d.line, d.column)}}};
        const int index = ruleIndex(d.kind);
        if (index >= 0)
            result.insert(QStringLiteral("ruleIndex"), index);
        const QJsonArray fixes = sarifFixes(artifact, d, leading, lines);
        if (!fixes.isEmpty())
            result.insert(QStringLiteral("fixes"), fixes);
        m_results.append(result);
        m_relativePaths = m_relativePaths || artifact.contains(QStringLiteral("uriBaseId"));
    }
}

void FindingsDocument::writeJson(QTextStream& out) const
{
    OxErrTool::writeJson(out, m_findings);
}

void FindingsDocument::writeSarif(QTextStream& out) const
{
    const QJsonObject driver{{QStringLiteral("name"), QStringLiteral("oxerr")},
                             {QStringLiteral("version"), toolVersion()},
                             {QStringLiteral("informationUri"), InformationUri},
                             {QStringLiteral("rules"), rules()}};
    QJsonObject run{{QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
                    {QStringLiteral("columnKind"), QStringLiteral("utf16CodeUnits")},
                    {QStringLiteral("results"), m_results}};
    if (m_relativePaths) {
        QString directory = fileUriReference(QDir::currentPath());
        if (!directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
        const QJsonObject base{{QStringLiteral("uri"), directory},
                               {QStringLiteral("description"),
                                textObject(QStringLiteral("The working directory of the run."))}};
        run.insert(QStringLiteral("originalUriBaseIds"), QJsonObject{{WorkingDirectory, base}});
    }
    const QJsonObject log{{QStringLiteral("$schema"), SchemaUri},
                          {QStringLiteral("version"), QStringLiteral("2.1.0")},
                          {QStringLiteral("runs"), QJsonArray{run}}};
    OxErrTool::writeJson(out, log);
}

} // namespace OxErrTool
