#ifndef OXERR_TOOL_SAMECONTENT_H
#define OXERR_TOOL_SAMECONTENT_H

#include <QtCore/QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

namespace OxErrTool {

/// Whether the file at path holds exactly what write() writes into a text
/// stream of default settings. What is written is compared as it comes,
/// never kept whole; the file is read only as far as it agrees, and never
/// beyond the written size, so a huge file costs no more than the text.
/// False also when the file cannot be read or is no regular file (it is
/// opened without waiting, so a FIFO put there meanwhile does not block).
bool holdsSameContent(const QString& path, const std::function<void(QTextStream&)>& write);

} // namespace OxErrTool

#endif // OXERR_TOOL_SAMECONTENT_H
