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

// The name with ".qm", then without; null when neither is there.
QString withOrWithoutSuffix(const QString& base)
{
    if (isReadableFile(base + Suffix))
        return base + Suffix;
    if (isReadableFile(base))
        return base;
    return QString();
}

} // namespace

QString oxErrFindTranslationFile(const QLocale& locale, const QString& textFile,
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

    // A lower-cased name is tried as well, for case-sensitive file systems.
    QStringList languages = locale.uiLanguages();
    for (int i = languages.size() - 1; i >= 0; --i) {
        const QString lower = languages.at(i).toLower();
        if (lower != languages.at(i))
            languages.insert(i + 1, lower);
    }
    // Each language whole, then less its last part, and less again.
    for (QString language : qAsConst(languages)) {
        language.replace(QLatin1Char('-'), Separator);
        for (;;) {
            const QString found = withOrWithoutSuffix(prefix + language);
            if (!found.isNull())
                return found;
            const int last = language.lastIndexOf(Separator);
            if (last <= 0)
                break;
            language.truncate(last);
        }
    }
    for (const QString& candidate : {stem + Suffix, prefix, stem}) {
        if (isReadableFile(candidate))
            return candidate;
    }
    return QString();
}
