#ifndef OXERR_TOOL_FINDINGKIND_H
#define OXERR_TOOL_FINDINGKIND_H

#include <QtCore/QList>
#include <QtCore/QString>

namespace OxErrTool {

/// A kind of finding about a header: its name (shown as [-Wname], used in
/// -Wno-name and -Werror=name), whether it is an error by nature, and what it
/// is about, for the help.
struct FindingKind
{
    const char* name;
    bool error;
    const char* about;
};

/// Every kind, errors first.
const QList<FindingKind>& findingKinds();
/// The kind of that name, or nullptr.
const FindingKind* findingKind(const QString& name);

} // namespace OxErrTool

#endif // OXERR_TOOL_FINDINGKIND_H
