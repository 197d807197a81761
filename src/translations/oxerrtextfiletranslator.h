#ifndef OXERR_TEXTFILETRANSLATOR_H
#define OXERR_TEXTFILETRANSLATOR_H

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QTranslator;
QT_END_NAMESPACE

// The compiled translations (<TextFile>_<LANG>.qm) of one TextFile in one
// folder, in a QTranslator of their own that is never installed into the
// application.
class OxErrTextFileTranslator
{
public:
    OxErrTextFileTranslator();
    ~OxErrTextFileTranslator();

    OxErrTextFileTranslator(const OxErrTextFileTranslator&) = delete;
    OxErrTextFileTranslator& operator=(const OxErrTextFileTranslator&) = delete;

    /// Loads <textFile>_<language>.qm from directory, the locale's languages
    /// tried as QTranslator::load(const QLocale&, ...) tries them. False, with
    /// nothing to translate, for a TextFile that names no plain file or when
    /// no file loads (missing, damaged, not a .qm).
    bool load(const QLocale& locale, const QString& textFile, const QString& directory);
    /// The file that was loaded; null when none was.
    QString filePath() const;
    /// The translation of source in context; null where there is none.
    QString translate(const QString& context, const QString& source) const;

private:
    std::unique_ptr<QTranslator> m_translator;
};

#endif // OXERR_TEXTFILETRANSLATOR_H
