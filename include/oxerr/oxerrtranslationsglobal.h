#ifndef OXERR_OXERRTRANSLATIONSGLOBAL_H
#define OXERR_OXERRTRANSLATIONSGLOBAL_H

#include <QtCore/qglobal.h>

// The export macro of the translation library, apart from liboxerr's: exported
// while the library itself is built, imported by its callers, and empty for
// code linked with its static archive (OXERR_TRANSLATIONS_STATIC).
#if defined(OXERR_TRANSLATIONS_STATIC)
#define OXERR_TRANSLATIONS_EXPORT
#elif defined(OXERR_TRANSLATIONS_BUILD_LIBRARY)
#define OXERR_TRANSLATIONS_EXPORT Q_DECL_EXPORT
#else
#define OXERR_TRANSLATIONS_EXPORT Q_DECL_IMPORT
#endif

#endif // OXERR_OXERRTRANSLATIONSGLOBAL_H
