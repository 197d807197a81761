#ifndef OXERR_TRANSLATIONSEARCH_H
#define OXERR_TRANSLATIONSEARCH_H

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>

/// The file that QTranslator::load(locale, textFile, "_", directory, ".qm")
/// would load, found in its order without opening any file: for each of the
/// locale's UI languages (each followed by its lower-cased form, '-' read as
/// '_') <textFile>_<language>.qm, then the name without ".qm", then the same
/// with the language cut at its last '_', and again; then <textFile>.qm,
/// <textFile>_ and <textFile>. The first that is a readable file; null when
/// there is none.
/// Finding the name apart from loading lets the file be checked before Qt
/// reads it.
QString oxErrFindTranslationFile(const QLocale& locale, const QString& textFile,
                                 const QString& directory);

/// Every file that search finds, in its order, each once: the layers of a
/// translation, the most specific first (for de_AT: <textFile>_de_AT.qm,
/// then <textFile>_de.qm, ...), as an application layers translators by
/// installing the language's file and then the region's.
QStringList oxErrTranslationFiles(const QLocale& locale, const QString& textFile,
                                  const QString& directory);

#endif // OXERR_TRANSLATIONSEARCH_H
