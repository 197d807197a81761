/*
 * Decides whether a TextFile is a plain name, answering with the reason of the first test that
 * refuses it.
 */
#include "oxerrtextfile.h"

#include <algorithm>

QString oxErrTextFileProblem(const QString& textFile)
{
    if (textFile.isEmpty())
        return QStringLiteral("it is empty");
    if (textFile.contains(QLatin1Char('/')) || textFile.contains(QLatin1Char('\\')))
        return QStringLiteral("it holds a path separator");
    // Two dots in a row are refused anywhere, so "axis..old" fails too.
    if (textFile.contains(QLatin1String("..")))
        return QStringLiteral("it holds '..'");
    if (std::any_of(textFile.begin(), textFile.end(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("it holds a control character");
    return QString();
}
