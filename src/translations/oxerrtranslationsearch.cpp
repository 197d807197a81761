#include "oxerrtranslationsearch.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace {

const QLatin1Char Separator('_');
const QLatin1String Suffix(".qm");

bool isReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isReadable() && info.isFile();
}

} // namespace

QStringList oxErrTranslationFiles(const QLocale& locale, const QString& textFile,
                                  const QString& directory)
{
    QString folder;
    if (QFileInfo(textFile).isRelative()) {
        folder = directory;
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
    }
    const QString stem = folder + textFile;
    const QString prefix = stem + Separator;

    QStringList candidates;
    // A lower-cased name is tried as well, for case-sensitive file systems.
    QStringList languages = locale.uiLanguages();
    for (int i = languages.size() - 1; i >= 0; --i) {
        const QString lower = languages.at(i).toLower();
        if (lower != languages.at(i))
            languages.insert(i + 1, lower);
    }
    // Each language whole, then less its last part, and less again; each
    // name with ".qm", then without.
    for (QString language : qAsConst(languages)) {
        language.replace(QLatin1Char('-'), Separator);
        for (;;) {
            candidates << prefix + language + Suffix << prefix + language;
            const int last = language.lastIndexOf(Separator);
            if (last <= 0)
                break;
            language.truncate(last);
        }
    }
    candidates << stem + Suffix << prefix << stem;

    // Each file once, however many names lead to it (names that differ in
    // case only, where the file system ignores case).
    QStringList files;
    QStringList seen;
    for (const QString& candidate : qAsConst(candidates)) {
        if (!isReadableFile(candidate))
            continue;
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (seen.contains(canonical))
            continue;
        seen << canonical;
        files << candidate;
    }
    return files;
}
