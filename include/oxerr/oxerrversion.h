#ifndef OXERR_OXERRVERSION_H
#define OXERR_OXERRVERSION_H

#include <oxerr/oxerrglobal.h>

/// The library's version-identification text: eight LF-separated lines
/// ("@(#) $program_version_id:", version, build version, build date, build
/// time, an empty line, product, module). Static; never write or free it.
extern "C" OXERR_EXPORT const char* oxVerGetVersion();

#endif // OXERR_OXERRVERSION_H
