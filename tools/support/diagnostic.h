#ifndef OXERR_TOOL_DIAGNOSTIC_H
#define OXERR_TOOL_DIAGNOSTIC_H

#include <QtCore/QString>

namespace OxErrTool {

/// A change of a header's text that mends a finding.
struct Fix
{
    enum Action
    {
        None,
        /// Replace length characters at start of the trimmed line.
        Replace,
        /// Move the whole line to just after line target.
        MoveAfter
    };
    Action action = None;
    int start = 0;
    int length = 0;
    QString replacement;
    /// A decimal-looking value that the header format reads as hexadecimal:
    /// replacement keeps the decimal meaning, hexReplacement the hexadecimal
    /// one, and the author chooses.
    QString hexReplacement;
    int target = 0;
    /// MoveAfter: the text line of a moved alias, moved along as a plain
    /// comment (its text would else go to the define after it); 0 for none.
    int companion = 0;
    /// What the finding tells the author to do, e.g. "write 0x7F2BB701".
    QString advice;
    /// Where the replacement gives the define another type or sign in C:
    /// how ("E_X changes from the long -1 to the unsigned int 4294967295").
    /// Such a fix is made only when the author asks for it.
    QString cChange;

    bool needsChoice() const { return !hexReplacement.isEmpty(); }
    bool changesCMeaning() const { return !cChange.isEmpty(); }
};

/// One finding about a header, at a line (1-based; 0 where no line applies).
struct Diagnostic
{
    enum Severity
    {
        Error,
        Warning
    };
    Diagnostic(Severity severity, int line, const QString& text, const QString& kind = QString())
        : severity(severity), line(line), text(text), kind(kind)
    {
    }

    Severity severity;
    int line;
    QString text;
    /// The name of its kind (see findingkind.h).
    QString kind;
    /// 0-based position in the trimmed line that the finding points at; -1
    /// where no column applies.
    int start = -1;
    /// 1-based column in the line as written; set by the diagnosis.
    int column = 0;
    /// Findings of one block with the same cause are grouped after the first
    /// few: the line of the block, and the words of the cause ("defines in
    /// this block use the macro call '__MSABI_LONG'").
    int groupLine = 0;
    QString cause;
    Fix fix;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_DIAGNOSTIC_H
