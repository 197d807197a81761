#ifndef OXERR_TOOL_TSSOURCES_H
#define OXERR_TOOL_TSSOURCES_H

#include "tsfile.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

class OxErrModule;

namespace OxErrTool {

/// One source text of a context, as the catalogues give it: each use of it
/// (a line of the translator's note), the identity of each use that
/// survives a change of the text, and where the uses are defined.
struct TsSource
{
    QString text;
    /// Where the text is used (OxErrTextRole).
    QString role;
    /// The role where the context uses the text in more than one: the
    /// message's disambiguation. Empty otherwise.
    QString comment;
    QStringList uses;
    QStringList identities;
    QList<TsLocation> locations;
};

/// The contexts of one TextFile, in the order the catalogues name them, with
/// their sources in catalogue order, equal texts of one role as one source.
struct TsSourceFile
{
    struct Context
    {
        QString name;
        QList<TsSource> sources;
        /// Where each source is, by role and text; and the sources of each
        /// text, to tell its roles apart.
        QHash<QString, int> byRoleAndText;
        QHash<QString, QList<int>> byText;
    };
    QList<Context> contexts;
};

/// Where a module's texts are defined in its header (no lines for a
/// compiled catalogue): the header's path as the .ts file names it, the
/// line of the ModuleName marker and each symbol's define.
struct TsModuleLines
{
    QString fileName;
    int moduleNameLine = 0;
    QHash<QString, int> defineLines;
};

/// The identity of a use, from its line in the translator's note ("error
/// 0x00300401 AXIS_ERR_DRIVE_HOT" is "error AXIS_ERR_DRIVE_HOT"): the symbol
/// of an entry or a sub-module, the code of a module.
QString tsUseIdentity(const QString& use);

/// The source texts of modules, gathered per TextFile.
class TsSources
{
public:
    /// Adds the module's name, sub-module names and error texts to the
    /// context of its TextContext in its TextFile's file. Texts that cannot
    /// stand in XML are left out and returned, each with its use.
    QStringList add(const OxErrModule& module, const TsModuleLines& lines);

    /// TextFile to its contexts.
    const QMap<QString, TsSourceFile>& files() const { return m_files; }

private:
    void addText(const QString& textFile, const QString& context, const QString& role,
                 const QString& text, const QString& use, const QString& identity,
                 const TsLocation& location, QStringList& refused);

    QMap<QString, TsSourceFile> m_files;
    // TextFile and context to the context's place in its file.
    QHash<QString, int> m_contexts;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_TSSOURCES_H
