#ifndef OXERR_TOOL_REFERENCEPAGE_H
#define OXERR_TOOL_REFERENCEPAGE_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace OxErrTool {

/// One module of a reference page, with where it was read.
struct PageModule
{
    OxErrModule record;
    /// The header or compiled catalogue shown as its source (may be empty).
    QString file;
    /// Line of the module code marker, where the module comes from a header.
    int moduleLine = 0;
    /// Symbol to the line of its define, where it comes from a header.
    QHash<QString, int> defineLines;
};

/// The catalogue as the page's script reads it: compact JSON that can stand
/// inside a <script> element (see ScriptJson). Modules in the order given,
/// sub-modules and entries in key order.
QByteArray pageData(const QList<PageModule>& modules);

/// The whole page: one HTML file that holds its style, its script and the
/// data, asks for nothing else, and lets no other script run.
QByteArray referencePage(const QString& title, const QList<PageModule>& modules);

} // namespace OxErrTool

#endif // OXERR_TOOL_REFERENCEPAGE_H
