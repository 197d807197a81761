#ifndef OXERR_TOOL_HEXCODE_H
#define OXERR_TOOL_HEXCODE_H

#include <QtCore/QString>

namespace OxErrTool {

/// A code or key as the tool shows it everywhere: "0x" and eight upper-case
/// hexadecimal digits, e.g. "0x00300400".
QString hexCode(quint32 code);

} // namespace OxErrTool

#endif // OXERR_TOOL_HEXCODE_H
