#ifndef OXERR_TRANSLATIONSEARCH_H
#define OXERR_TRANSLATIONSEARCH_H

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>

/// The files that QTranslator::load(locale, textFile, "_", directory, ".qm")
/// would look at, in its order, found without opening any: for each of the
/// locale's UI languages (each followed by its lower-cased form, '-' read as
/// '_') <textFile>_<language>.qm, then the name without ".qm", then the same
/// with the language cut at its last '_', and again; then <textFile>.qm,
/// <textFile>_ and <textFile>. Each readable file once; the first is the one
/// Qt loads. Finding the names apart from loading lets a file be checked
/// before Qt reads it. They are the layers of a translation, the most
/// specific first (for de_AT: <textFile>_de_AT.qm, then <textFile>_de.qm,
/// ...), as an application layers translators by installing the language's
/// file and then the region's.
QStringList oxErrTranslationFiles(const QLocale& locale, const QString& textFile,
                                  const QString& directory);

#endif // OXERR_TRANSLATIONSEARCH_H
