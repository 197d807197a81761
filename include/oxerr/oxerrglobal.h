#ifndef OXERR_OXERRGLOBAL_H
#define OXERR_OXERRGLOBAL_H

#include <QtCore/qglobal.h>

// The one export macro of the library: defined while the library itself is
// built, imported by every caller.
#if defined(OXERR_BUILD_LIBRARY)
#define OXERR_EXPORT Q_DECL_EXPORT
#else
#define OXERR_EXPORT Q_DECL_IMPORT
#endif

#endif // OXERR_OXERRGLOBAL_H
