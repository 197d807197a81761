#ifndef OXERR_TOOL_DISPLAYTEXT_H
#define OXERR_TOOL_DISPLAYTEXT_H

#include <QtCore/QString>

// Names, paths and texts come from files and file systems that others
// control. Whatever the tool prints of them passes through here, so that
// none can end a line (and forge a "FILE:LINE: error:" of its own) or send
// a terminal its control sequences.
namespace OxErrTool {

/// A control character that the tool never prints as it is: C0 (but the
/// tab), DEL and C1.
bool isHiddenControl(QChar c);

/// The character as the tool writes it for one it never prints: "\x1b".
QString escapedControl(QChar c);

/// The text with each such control character written as "\xNN" (NUL as
/// "\x00", LF as "\x0a", ESC as "\x1b"); everything else as it is.
QString displayText(const QString& text);

} // namespace OxErrTool

#endif // OXERR_TOOL_DISPLAYTEXT_H
