#ifndef OXERR_TOOL_HEADERLINES_H
#define OXERR_TOOL_HEADERLINES_H

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace OxErrTool {

/// The lines of a header as the parser counts them, each without its line
/// break.
QList<QByteArray> headerLines(const QByteArray& content);

} // namespace OxErrTool

#endif // OXERR_TOOL_HEADERLINES_H
