#ifndef OXHMIUTILITIESGLOBAL_H
#define OXHMIUTILITIESGLOBAL_H

#include <QtCore/qglobal.h>

// Linked statically (everywhere but Windows) there is nothing to export or
// import; on Windows the stand-in is a DLL of its own.
#if defined(OXHMIUTILITIES_STATIC)
#define OXHMIUTILITIES_EXPORT
#elif defined(OXHMIUTILITIES_BUILD_LIBRARY)
#define OXHMIUTILITIES_EXPORT Q_DECL_EXPORT
#else
#define OXHMIUTILITIES_EXPORT Q_DECL_IMPORT
#endif

#endif // OXHMIUTILITIESGLOBAL_H
