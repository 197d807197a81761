#ifndef OXERR_TOOL_FINDINGKIND_H
#define OXERR_TOOL_FINDINGKIND_H

#include "diagnostic.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace OxErrTool {

/// Every kind of finding about a header, errors first.
enum class Finding
{
    CValue,
    MacroCall,
    Parenthesised,
    Suffix,
    TooWide,
    NotHex,
    Alias,
    EmptyDefine,
    CComment,
    Preprocessor,
    NotDefine,
    EndMarker,
    MissingName,
    MissingText,
    UnknownSubModule,
    ModuleCode,
    StrayDefines,
    Unannotated,
    Encoding,
    LineLength,
    Memory,
    Decimal,
    CommentDefine,
    ZeroValue,
    UnusedText,
    OpenBlock,
    RepeatedKey,
    Marker,
    Redefined,
    FieldBits,
    EncodingComment,
    EmptyCatalogue
};

/// A kind of finding: its name (shown as [-Wname], used in -Wno-name and
/// -Werror=name), its severity by nature, what it is about (one line, for the
/// help) and what the author does about it (for code-scanning tools).
struct FindingKind
{
    Finding id;
    const char* name;
    Diagnostic::Severity severity;
    const char* about;
    const char* help;

    bool isError() const { return severity == Diagnostic::Error; }
};

/// Every kind, in the order of Finding.
const QList<FindingKind>& findingKinds();
const FindingKind& findingKind(Finding id);
/// The kind of that name, or nullptr.
const FindingKind* findingKind(const QString& name);

/// A finding of that kind, with the kind's severity.
Diagnostic finding(Finding id, int line, const QString& text);

} // namespace OxErrTool

#endif // OXERR_TOOL_FINDINGKIND_H
