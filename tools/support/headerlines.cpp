/*
 * Splits a header's bytes into lines ended by "\n" or "\r\n"; a final break adds no empty line.
 */
#include "headerlines.h"

namespace OxErrTool {

QList<QByteArray> headerLines(const QByteArray& content)
{
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace OxErrTool
