#ifndef OXERR_HEADERFORMAT_H
#define OXERR_HEADERFORMAT_H

#include "../compiled/oxerrcompiledlimits.h"

#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QStringRef>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

// Line matching of the annotated header format. Each function gives exactly
// what a search of the line with the named regular expression (QRegExp
// syntax, case-sensitive) captures; the expressions are matched by hand
// because parsing runs them on every line of catalogues with 100,000 defines.
namespace OxErrHeaderFormat {

// The words of the format, one per line.
// clang-format off
inline QLatin1String markerPrefix() { return QLatin1String("//**"); }
inline QLatin1String commentPrefix() { return QLatin1String("//"); }

inline QLatin1String beginSubModules() { return QLatin1String("ErrBeginSubModules"); }
inline QLatin1String beginGlobalErrorCodes() { return QLatin1String("ErrBeginGlobalErrorCodes"); }
inline QLatin1String beginErrorCodes() { return QLatin1String("ErrBeginErrorCodes"); }
inline QLatin1String moduleCodeKey() { return QLatin1String("ModuleCode"); }
inline QLatin1String moduleNameKey() { return QLatin1String("ModuleName"); }
inline QLatin1String textFileKey() { return QLatin1String("TextFile"); }
inline QLatin1String textContextKey() { return QLatin1String("TextContext"); }
inline QLatin1String endSubModulesKey() { return QLatin1String("ErrEndSubModules"); }
inline QLatin1String endErrorCodesKey() { return QLatin1String("ErrEndErrorCodes"); }
inline QLatin1String nameKey() { return QLatin1String("Name"); }
inline QLatin1String textKey() { return QLatin1String("Text"); }

inline QLatin1String endSubModulesMarker() { return QLatin1String("//**ErrEndSubModules"); }
inline QLatin1String endErrorCodesMarker() { return QLatin1String("//**ErrEndErrorCodes"); }
inline QLatin1String nameMarker() { return QLatin1String("//**Name:"); }
inline QLatin1String textMarker() { return QLatin1String("//**Text:"); }

inline QLatin1String successWord() { return QLatin1String("OX_ERR_SUCCESS"); }
inline QLatin1String failWord() { return QLatin1String("OX_ERR_FAIL"); }

// The sub-module that a global error-code block files under key 0.
inline QLatin1String globalSubModuleName() { return QLatin1String("global_SubModule"); }
inline QLatin1String globalSubModuleSymbol() { return QLatin1String("GLOBAL_SUBMODULE"); }
// clang-format on

/// The longest line a header may have, in UTF-16 code units. A longer one
/// stops the parse: a file with no line breaks would otherwise be read into
/// memory whole.
constexpr int MaxLineLength = 1 << 20;
// Every value parsed from a header fits a compiled catalogue.
static_assert(MaxLineLength <= OxErrCompiledLimits::MaxStringLength,
              "a header line must fit a compiled string");

/// Every keyword of a marker, longest first where one begins another.
constexpr int KeywordCount = 11;
extern const QLatin1String Keywords[KeywordCount];

/// Reads the next line into line and trims it of white space at both ends, as
/// readLine().trimmed() would, but in line's own buffer: reading a file line by
/// line then allocates only when a line outgrows the longest one before it.
/// False, with nothing read, at the end of the stream or once its status is
/// not Ok; false with the status ReadCorruptData when the line is longer than
/// MaxLineLength, its line break not counted (then only MaxLineLength + 2
/// characters of it are read).
bool readTrimmedLine(QTextStream& stream, QString& line);

/// What a trimmed line inside a block is, asked in this order: the block's end
/// marker, a blank or plain comment line, the pending name or text marker;
/// anything else must be a define.
enum class BlockLine
{
    End,
    Skip,
    PendingText,
    Define
};

inline BlockLine classifyBlockLine(const QString& line, QLatin1String endMarker,
                                   QLatin1String textMarker)
{
    // Markers and comments begin with a slash: any other non-blank line is a
    // define line (the common case, decided without the prefix tests).
    if (!line.isEmpty() && line.at(0) != QLatin1Char('/'))
        return BlockLine::Define;
    if (line.startsWith(endMarker))
        return BlockLine::End;
    if (line.isEmpty())
        return BlockLine::Skip;
    if (line.startsWith(commentPrefix()) && !line.startsWith(markerPrefix()))
        return BlockLine::Skip;
    if (line.startsWith(textMarker))
        return BlockLine::PendingText;
    return BlockLine::Define;
}

/// Group 1 of `//\*\*([a-zA-Z]*)` for a line that begins with "//**".
QStringRef markerKeyword(const QString& line);

/// Searches `//\*\*([a-zA-Z]*):(.*)`; on a match stores group 2 in value.
bool markerValue(const QString& line, QStringRef& value);

/// Group 1 of `//\*\*Name:(.*)` (or Text) for a line that begins with the
/// marker: everything after it.
inline QStringRef pendingText(const QString& line, QLatin1String marker)
{
    return line.midRef(marker.size());
}

/// Searches `#\s*define\s*(\w*)\s*(\w*)`. On a match both groups refer into
/// the line (either may be empty); where the expression does not match both
/// are null, and so empty.
struct Define
{
    QStringRef symbol;
    QStringRef value;
};
Define matchDefine(const QString& line);

/// The value word converted exactly as QString::toUInt(ok, 16) converts it.
/// The common spelling (an optional 0x or 0X and one to eight hexadecimal
/// digits) is converted here; every other word is left to Qt.
quint32 hexValue(const QStringRef& word, bool* ok);

/// The value word of a define as a code: hexadecimal (hexValue()), or one
/// of the words OX_ERR_SUCCESS (0) and OX_ERR_FAIL (0xFFFFFFFF). False for
/// any other word; code is then 0.
bool defineValue(const QStringRef& word, quint32& code);

/// The value of a ModuleCode marker: QString::toInt in base 16, so that
/// blanks around it are allowed and 0x80000000 and above do not convert.
inline int moduleCodeValue(const QStringRef& value, bool* ok)
{
    return value.toInt(ok, 16);
}

} // namespace OxErrHeaderFormat

#endif // OXERR_HEADERFORMAT_H
