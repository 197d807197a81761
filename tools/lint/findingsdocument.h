#ifndef OXERR_TOOL_FINDINGSDOCUMENT_H
#define OXERR_TOOL_FINDINGSDOCUMENT_H

#include "findingoptions.h"

#include <QtCore/QJsonArray>
#include <QtCore/QSet>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

namespace OxErrTool {

struct HeaderDiagnosis;

/// The findings of a run for programs: JSON (an array of findings) or SARIF
/// 2.1.0 (one run of the tool), every finding with its file, line, column,
/// severity, kind, message and fix, none grouped or left out.
class FindingsDocument
{
public:
    void add(const QString& file, const HeaderDiagnosis& diagnosis, const FindingOptions& options);
    void writeJson(QTextStream& out) const;
    void writeSarif(QTextStream& out) const;

private:
    QJsonArray m_findings;
    QJsonArray m_results;
    QSet<QString> m_kinds;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_FINDINGSDOCUMENT_H
