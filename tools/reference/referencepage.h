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
    /// The translations of the module's name, sub-module names and texts
    /// into the page's language, by translationKey.
    QHash<QString, QString> translations;

    /// The key of a text in translations: its role (OxErrTextRole), as a
    /// translation file may tell the uses of one text apart, and the text.
    static QString translationKey(const QString& role, const QString& text)
    {
        return role + QLatin1Char('\x01') + text;
    }
};

/// The catalogue as the page's script reads it, as compact JSON that can
/// stand inside a <script> element (see ScriptJson): the outline (modules in
/// the order given, each with its sub-modules in key order and their entry
/// counts), and the entries of each module apart, so that the page can
/// show its first screen before the rest of a large file has arrived.
/// With a language, each name and text is followed by its translation
/// (null where there is none).
struct PageData
{
    QByteArray outline;
    QList<QByteArray> entries;
};
PageData pageData(const QList<PageModule>& modules, const QString& language = QString());

/// The bit layout of a code and the rule of its look-up key, as the page's
/// script reads them: [module mask, sub-module mask, error key mask,
/// [[first, last] of each range filed under the whole code]].
QByteArray codeLayoutData();
/// The search folding beyond the browser's lower case, as the page's script
/// reads it: [[lower case, folded], ...] (see foldingApartFromLowerCase).
QByteArray searchFoldingData();

/// The whole page: one HTML file that holds its style, its script and the
/// data, asks for nothing else, and lets no other script run.
/// language: the language of the modules' translations, shown beside the
/// catalogue's texts; null for none.
QByteArray referencePage(const QString& title, const QList<PageModule>& modules,
                         const QString& language = QString());

} // namespace OxErrTool

#endif // OXERR_TOOL_REFERENCEPAGE_H
