#ifndef OXERR_TOOL_CATALOGUESEARCH_H
#define OXERR_TOOL_CATALOGUESEARCH_H

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace OxErrTool {

/// Why the database does not know what a user expects it to know: it reads
/// the installed files silently, so the tool looks at them again itself.
/// Each installed file is read at most once in the life of the object, and
/// the locations are listed at most once, however many questions it answers.
class CatalogueSearch
{
public:
    /// For a module of which the database found no catalogue: the file that
    /// was refused and why, a file that holds the module under another name,
    /// or the directories searched.
    QString whyModuleIsMissing(quint32 moduleCode);

    /// The compiled files of the locations that the database refuses, or
    /// that look-ups do not find since their name is not their module's (a
    /// sentence for each: the file, and why).
    QStringList overlookedFiles();

private:
    /// What reading one file gave: the module code it records, or why it
    /// was refused.
    struct Reading
    {
        bool read = false;
        quint32 moduleCode = 0;
        QString reason;
    };

    const Reading& readingOf(const QString& path);
    const QStringList& allCompiledFiles();

    QHash<QString, Reading> m_readings;
    QStringList m_files;
    bool m_listed = false;
    QHash<quint32, QString> m_whyMissing;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_CATALOGUESEARCH_H
