#ifndef OXERR_OXERRGLOBAL_H
#define OXERR_OXERRGLOBAL_H

#include <QtCore/qglobal.h>

// The one export macro of the library: exported while the library itself is
// built, imported by every caller of the shared library, and empty for code
// linked with the static archive (OXERR_STATIC, in the manner of QT_STATIC).
#if defined(OXERR_STATIC)
#define OXERR_EXPORT
#elif defined(OXERR_BUILD_LIBRARY)
#define OXERR_EXPORT Q_DECL_EXPORT
#else
#define OXERR_EXPORT Q_DECL_IMPORT
#endif

#endif // OXERR_OXERRGLOBAL_H
