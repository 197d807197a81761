/*
 * Takes the second line of the library's version text and drops each group's leading zeros;
 * without a second line the result is "0".
 */
#include "toolversion.h"

#include <oxerr/oxerrversion.h>

#include <QtCore/QStringList>

namespace OxErrTool {

QString toolVersion()
{
    const QStringList lines = QString::fromLatin1(oxVerGetVersion()).split(QLatin1Char('\n'));
    QStringList groups = lines.value(1).split(QLatin1Char('.'));
    for (QString& group : groups)
        group = QString::number(group.toInt());
    return groups.join(QLatin1Char('.'));
}

} // namespace OxErrTool
