#ifndef OXERR_TEXTFILETRANSLATOR_H
#define OXERR_TEXTFILETRANSLATOR_H

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
class QTranslator;
QT_END_NAMESPACE

/// A translation file that was found but is not used, and why, as the end of
/// a sentence ("it cannot be read: ...", "its table of hashes points to ...").
struct OxErrRefusedTranslation
{
    QString file;
    QString reason;
};

// The compiled translations (<TextFile>_<LANG>.qm) of one TextFile in one
// folder, each in a QTranslator of its own that is never installed into the
// application. Every file the locale's search finds is a layer, the most
// specific first: a regional file (de_AT) answers what it translates, the
// language's file (de) the rest. Each file is read and checked whole
// (oxErrQmProblem) before a translator answers from the bytes that were
// checked: neither a damaged file nor one changed after the check reaches
// Qt's reader.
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

    /// Loads the files <textFile>_<language>.qm of directory that the
    /// locale's languages lead to, as QTranslator::load(const QLocale&, ...)
    /// seeks them. False, with nothing to translate, for a TextFile that
    /// names no plain file, when no such file is there, or when every file
    /// found is refused (refusedFiles()).
    bool load(const QLocale& locale, const QString& textFile, const QString& directory);
    /// The most specific file that was loaded; null when none was.
    QString filePath() const;
    /// The files that were found but are not used.
    const QList<OxErrRefusedTranslation>& refusedFiles() const;
    /// The translation of source in context, for its role (OxErrTextRole)
    /// where the file tells roles apart, else without; from the first layer
    /// that has one; null where none has.
    QString translate(const QString& context, const QString& source,
                      const QString& role = QString()) const;

private:
    struct Layer
    {
        // The checked bytes that the translator answers from, kept as long
        // as it.
        QByteArray bytes;
        std::unique_ptr<QTranslator> translator;
        QString path;
    };
    std::vector<Layer> m_layers;
    QList<OxErrRefusedTranslation> m_refused;
};

#endif // OXERR_TEXTFILETRANSLATOR_H
