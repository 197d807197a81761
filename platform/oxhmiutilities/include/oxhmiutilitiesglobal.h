#ifndef OXHMIUTILITIESGLOBAL_H
#define OXHMIUTILITIESGLOBAL_H

#include <QtCore/qglobal.h>

// The stand-in is linked statically: nothing to export or import.
#if defined(OXHMIUTILITIES_STATIC)
#define OXHMIUTILITIES_EXPORT
#elif defined(OXHMIUTILITIES_BUILD_LIBRARY)
#define OXHMIUTILITIES_EXPORT Q_DECL_EXPORT
#else
#define OXHMIUTILITIES_EXPORT Q_DECL_IMPORT
#endif

#endif // OXHMIUTILITIESGLOBAL_H
