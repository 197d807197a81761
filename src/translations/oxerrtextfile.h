#ifndef OXERR_TEXTFILE_H
#define OXERR_TEXTFILE_H

#include <QtCore/QString>

// A module's TextFile names its translation files (<TextFile>_<LANG>.ts and
// .qm) in a folder chosen by their reader or writer; a name that could reach
// outside that folder or that no file system takes is refused by both.

/// Why textFile names no file of a folder ("it holds a path separator", "it
/// holds '..'", "it holds a control character", "it is empty"); null for a
/// plain name.
QString oxErrTextFileProblem(const QString& textFile);

#endif // OXERR_TEXTFILE_H
