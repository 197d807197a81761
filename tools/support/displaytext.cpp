/*
 * Makes text printable on one line by writing control characters other than the tab as escapes;
 * displayText applies the other two functions to each character.
 */
#include "displaytext.h"

#include <algorithm>

namespace OxErrTool {

bool isHiddenControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\t');
}

QString escapedControl(QChar c)
{
    // Two digits are enough, as control characters end at 0x9F.
    return QString::asprintf("\\x%02x", unsigned(c.unicode()));
}

QString displayText(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), isHiddenControl))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isHiddenControl(c))
            shown += escapedControl(c);
        else
            shown += c;
    }
    return shown;
}

} // namespace OxErrTool
