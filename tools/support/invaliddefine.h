#ifndef OXERR_TOOL_INVALIDDEFINE_H
#define OXERR_TOOL_INVALIDDEFINE_H

#include "cheadermodel.h"
#include "diagnostic.h"
#include "findingkind.h"

#include "header/oxerrheaderwalk.h"

#include <QtCore/QString>

#include <optional>

namespace OxErrTool {

/// What a line that the parser cannot take as a define is, in a C reader's
/// words, and how to mend it where that is known.
struct InvalidLine
{
    InvalidLine(Finding kind, const QString& what, const QString& cause, int start = -1)
        : kind(kind), what(what), cause(cause), start(start)
    {
    }

    Finding kind;
    /// "a C suffix 'UL'"
    QString what;
    /// The words for all such lines of a block: "defines in this block use ...".
    QString cause;
    /// Where in the trimmed line the finding points; -1 for no column.
    int start;
    Fix fix;
    /// The name or text the line gives the block once mended, where it is a
    /// text line in the other block's spelling.
    std::optional<QString> mendedText;
    /// The value the define files once its fix is made.
    std::optional<quint32> mendedCode;
};

/// Classifies a trimmed line inside a block that is no define the parser
/// takes: inComment whether a C comment is open before the line, continues
/// whether one is open after it; meaning is what C makes of the line's
/// define, whose value a fix writes.
InvalidLine classifyInvalidLine(const QString& text, bool inComment, bool continues,
                                const CMeaning& meaning);

/// Classifies a marker line inside a block that neither ends it nor is its
/// name or text line.
InvalidLine classifyInvalidMarker(const QString& text, OxErrHeaderLine::Block block);

/// The end marker of a block.
QLatin1String blockEndMarker(OxErrHeaderLine::Block block);

inline bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

} // namespace OxErrTool

#endif // OXERR_TOOL_INVALIDDEFINE_H
