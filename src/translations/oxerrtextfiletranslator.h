#ifndef OXERR_TEXTFILETRANSLATOR_H
#define OXERR_TEXTFILETRANSLATOR_H

#include <QtCore/QByteArray>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QTranslator;
QT_END_NAMESPACE

// The compiled translations (<TextFile>_<LANG>.qm) of one TextFile in one
// folder, in a QTranslator of their own that is never installed into the
// application. The file is read and checked whole (oxErrQmProblem) before
// the translator answers from the bytes that were checked: neither a damaged
// file nor one changed after the check reaches Qt's reader.
class OxErrTextFileTranslator
{
public:
    OxErrTextFileTranslator();
    ~OxErrTextFileTranslator();

    OxErrTextFileTranslator(const OxErrTextFileTranslator&) = delete;
    OxErrTextFileTranslator& operator=(const OxErrTextFileTranslator&) = delete;

    /// Largest translation file that is read: 64 MiB, four times the largest
    /// payload of a compiled catalogue, whose texts a .qm file holds twice.
    static constexpr qint64 MaxFileSize = qint64(64) << 20;

    /// Loads <textFile>_<language>.qm from directory, the locale's languages
    /// tried as QTranslator::load(const QLocale&, ...) tries them. False, with
    /// nothing to translate, for a TextFile that names no plain file, when no
    /// such file is there, or when the file found is refused (refusedFile()).
    bool load(const QLocale& locale, const QString& textFile, const QString& directory);
    /// The file that was loaded; null when none was.
    QString filePath() const;
    /// The file that was found but refused; null when none was.
    QString refusedFile() const;
    /// Why refusedFile() was refused, as the end of a sentence ("it cannot be
    /// read: ...", "its table of hashes points to ..."); null when none was.
    QString refusal() const;
    /// The translation of source in context; null where there is none.
    QString translate(const QString& context, const QString& source) const;

private:
    // The checked bytes that the translator answers from, kept as long as it.
    QByteArray m_bytes;
    std::unique_ptr<QTranslator> m_translator;
    QString m_filePath;
    QString m_refusedFile;
    QString m_refusal;
};

#endif // OXERR_TEXTFILETRANSLATOR_H
