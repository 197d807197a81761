#ifndef OXERR_TOOL_TSFILE_H
#define OXERR_TOOL_TSFILE_H

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace OxErrTool {

// A Qt Linguist translation source (.ts), as far as the tool reads and
// writes one: contexts of messages without plural forms. What a translator
// adds to a message (its translation, a translator's comment) and what a
// developer adds (a disambiguating comment) is kept as it was read.

/// Where a source text is used: a file relative to the .ts file's folder,
/// and a line in it (0: none known).
struct TsLocation
{
    QString fileName;
    int line = 0;
};

struct TsMessage
{
    /// The translation's state: finished, or the type attribute of
    /// <translation> that Qt Linguist writes.
    enum Type
    {
        Finished,
        Unfinished,
        Vanished, ///< finished, but its source is gone
        Obsolete  ///< unfinished, and its source is gone
    };

    QList<TsLocation> locations;
    QString source;
    /// The source the translation was made for, after the source changed.
    QString oldSource;
    /// The developer's disambiguation.
    QString comment;
    /// The note for the translator (the codes and symbols that use the text).
    QString extraComment;
    QString translatorComment;
    QString translation;
    Type type = Unfinished;

    bool isGone() const { return type == Vanished || type == Obsolete; }
};

struct TsContext
{
    QString name;
    QList<TsMessage> messages;
};

struct TsFile
{
    /// The target language; null for a file with none.
    QString language;
    QString sourceLanguage;
    QList<TsContext> contexts;
};

/// Why a .ts file could not be read: its line and column, and what is wrong.
struct TsReadError
{
    int line = 0;
    int column = 0;
    QString text;
};

/// Reads a .ts file from bytes. False, with error, for bytes that are not
/// well-formed XML or not a Qt Linguist file.
bool readTsFile(const QByteArray& bytes, TsFile& file, TsReadError& error);

/// The .ts file as Qt Linguist and lupdate write it (UTF-8, four-space
/// indentation).
QByteArray writeTsFile(const TsFile& file);

/// Whether text can stand in an XML 1.0 document: no control character but
/// tab, line feed and carriage return, no lone surrogate, no U+FFFE or
/// U+FFFF.
bool fitsXml(const QString& text);

} // namespace OxErrTool

#endif // OXERR_TOOL_TSFILE_H
