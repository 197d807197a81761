#include <oxerr/oxerrversion.h>

#include "oxerrversiontext.h"

namespace {
// One static text: every call, and every container, gets the same address.
const char VersionText[] = OXERR_VERSION_TEXT;
} // namespace

extern "C" const char* oxVerGetVersion()
{
    return VersionText;
}
