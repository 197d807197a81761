#ifndef OXERR_TOOL_FINDINGSDOCUMENT_H
#define OXERR_TOOL_FINDINGSDOCUMENT_H

#include "findingoptions.h"

#include <QtCore/QJsonArray>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

namespace OxErrTool {

struct HeaderDiagnosis;
class InputFile;

/// The findings of a run for programs: JSON (an array of findings) or SARIF
/// 2.1.0 (one run of the tool, every kind a rule), every finding with its
/// file, line, column, severity, kind, message and fix, none grouped or left
/// out.
class FindingsDocument
{
public:
    /// Where a header came from.
    enum class Source
    {
        /// A path, absolute or relative to the working directory.
        Path,
        /// Standard input ("-"), which has no path.
        StandardInput
    };

    static Source sourceOf(const InputFile& input);

    /// The findings about one header as options show them; file names it
    /// as the messages do.
    void add(const QString& file, Source source, const HeaderDiagnosis& diagnosis,
             const FindingOptions& options);
    void writeJson(QTextStream& out) const;
    void writeSarif(QTextStream& out) const;

private:
    QJsonArray m_findings;
    QJsonArray m_results;
    bool m_relativePaths = false;
};

/// What check and compile say about a compiled catalogue given as a header:
/// one error without a kind.
HeaderDiagnosis refusedCompiledCatalogue();

/// A local path as a URI reference: an absolute path as a file URI
/// ("file:///tmp/a%20b.h", "file:///C:/x.h"), a relative one as a relative
/// reference ("sub/a%23b.h"); every character but letters, digits, "-._~"
/// and "/" percent-encoded as UTF-8 (and ":" in an absolute path).
QString fileUriReference(const QString& path);

} // namespace OxErrTool

#endif // OXERR_TOOL_FINDINGSDOCUMENT_H
