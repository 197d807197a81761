/*
 * Pads with leading zeros, so 0x400 is shown as "0x00000400".
 */
#include "hexcode.h"

namespace OxErrTool {

QString hexCode(quint32 code)
{
    return QString::asprintf("0x%08X", code);
}

} // namespace OxErrTool
