#ifndef OXERR_TOOL_HEADERLINTER_H
#define OXERR_TOOL_HEADERLINTER_H

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

namespace OxErrTool {

/// One finding about a header, at a line (1-based; 0 where no line applies).
struct Diagnostic
{
    enum Severity
    {
        Error,
        Warning
    };
    Severity severity;
    int line;
    QString text;
};

/// A second pass over an error header that walks the parser's three states
/// line by line and reports, at their lines, the parser's own failures (with
/// the parser's message texts) and what the parser accepts without a word:
/// markers without effect, values and symbols filed twice, codes with bits
/// outside their field.
class HeaderLinter
{
public:
    /// sourceName stands for the file in the parser's messages: the path as
    /// it is passed to the parser.
    explicit HeaderLinter(const QString& sourceName);

    /// Reads the whole stream. Call once.
    void lint(QTextStream& stream);

    const QList<Diagnostic>& diagnostics() const { return m_diagnostics; }
    /// The text of the last failure that the parser reports as its message,
    /// or a null string.
    const QString& lastParserMessage() const { return m_lastParserMessage; }
    /// Whether an unconvertible ModuleCode value stopped the reading.
    bool stopped() const { return m_stopped; }
    /// The line of the ModuleCode marker that took effect last (0: none).
    int moduleCodeLine() const { return m_moduleCodeLine; }

private:
    struct Filed
    {
        QString symbol;
        int line;
    };
    struct SubModule
    {
        Filed filed;
        QString name;
        QMap<quint32, Filed> errors;
    };
    struct ErrorValue
    {
        quint32 value;
        quint32 subModuleKey;
        int line;
    };
    // An inactive marker that looks like the begin of a block: the lines up to
    // its end marker are read at file level and have no effect.
    struct IgnoredBlock
    {
        int markerLine = 0;
        QString text;
        int firstLine = 0;
        int lastLine = 0;
    };

    QString nextLine(QTextStream& stream);
    void fileLevelLine(QTextStream& stream, const QString& line);
    void inactiveMarker(const QString& keyword);
    void extendIgnoredBlock();
    void finishIgnoredBlock();
    void subModuleBlock(QTextStream& stream);
    void errorCodeBlock(QTextStream& stream, quint32 subModuleKey);
    void globalBlock(QTextStream& stream);
    void subModuleErrorBlock(QTextStream& stream, const QString& symbol);
    bool define(const QString& line, quint32& value, QString& symbol);
    void defineSymbol(const QString& symbol);
    void checkErrorValues();

    void error(int line, const QString& text);
    void parserError(int line, const QString& text);
    void warning(int line, const QString& text);

    QString m_sourceName;
    int m_line = 0;
    QList<Diagnostic> m_diagnostics;
    QString m_lastParserMessage;
    bool m_stopped = false;
    int m_moduleCodeLine = 0;
    qint32 m_moduleCode = 0;
    int m_globalBlockLine = 0;
    // Set when a block failed: its remaining lines, end marker included, pass
    // at file level, and their markers are not reported again.
    bool m_afterFailure = false;
    IgnoredBlock m_ignored;
    QMap<quint32, SubModule> m_subModules;
    QHash<QString, int> m_symbols;
    QList<ErrorValue> m_errorValues;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_HEADERLINTER_H
