#ifndef OXERR_TOOL_HEADERLINTER_H
#define OXERR_TOOL_HEADERLINTER_H

#include "cheadermodel.h"
#include "diagnostic.h"
#include "findingkind.h"

#include "header/oxerrheaderformat.h"
#include "header/oxerrheaderwalk.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace OxErrTool {

/// Listens to the parser's walk over a header and turns what each line was
/// into findings: the parser's failures (in the tool's words, with what the
/// failure drops), and what the parser takes without a word although the
/// catalogue then differs from what the header's author meant: values read
/// otherwise than a C compiler reads them, defines inside C comments, texts
/// that nothing takes, markers without effect, values filed twice, codes with
/// bits outside their field, bytes that are no valid UTF-8.
class HeaderLinter : public OxErrHeaderObserver
{
public:
    /// content: the header as the parser reads it, for what C makes of it.
    explicit HeaderLinter(const QByteArray& content) : m_content(content) {}

    void line(const OxErrHeaderLine& line) override;
    /// Call once after the walk, with the parser's result.
    void finish(bool parsed, bool valid);

    const QList<Diagnostic>& diagnostics() const { return m_diagnostics; }
    /// Whether a line stopped the reading (an unconvertible module code, a
    /// line beyond the line limit) and was reported.
    bool stopped() const { return m_stopped; }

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
    // A range of lines the parser reads at file level without effect, because
    // of the marker or the failing line at its start.
    struct Dropped
    {
        int startLine = 0;
        // The finding at the start line, completed when the range ends.
        int finding = 0;
        int firstLine = 0;
        int lastLine = 0;
        int defines = 0;
        // The lines after a failed line are read as the block would read
        // them, had the failure been mended: each fault is told at once.
        bool asBlock = false;
        OxErrHeaderLine::Block block = OxErrHeaderLine::FileLevel;
        quint32 subModuleKey = 0;
        // Whether its defines would file: not in the block of an unknown
        // sub-module.
        bool files = false;
        QLatin1String textMarker{""};
        // An alias with a text before it: whose the text is shows on the
        // next line (a text of its own for the next define, or none).
        std::optional<int> unsettledAlias;
        int aliasTextLine = 0;
        // Faults after the first line, by what they are, in order.
        QList<QPair<QString, int>> failures;
        int firstFailure = 0;
        int lastFailure = 0;
        // Findings whose fix moves their line after the block's end marker.
        QList<int> moves;
    };
    struct Pending
    {
        int line = 0;
        QString text;
    };

    void fileLevelLine(const OxErrHeaderLine& line);
    void marker(const OxErrHeaderLine& line);
    void inactiveMarker(const OxErrHeaderLine& line);
    void blockLine(const OxErrHeaderLine& line);
    void pendingText(int line, OxErrHeaderLine::Block block, const QString& text);
    void filed(const OxErrHeaderLine& line);
    void notFiled(const OxErrHeaderLine& line);
    void failed(const OxErrHeaderLine& line);
    void commentDefine(const OxErrHeaderLine& line);
    QString missingTextMessage(const OxErrHeaderLine& line) const;
    /// What the author does about it.
    QString missingTextAdvice(const OxErrHeaderLine& line) const;
    void globalBlock(int line);
    /// Begins a range of dropped lines with its finding.
    Diagnostic& dropLines(int line, Finding kind, const QString& text);
    void extendDropped(const QString& text);
    void droppedBlockLine(const QString& text);
    /// mendedValue: code is the value a fix writes, and the line's own
    /// failure is told.
    void droppedDefine(const QString& text, const OxErrHeaderFormat::Define& define, quint32 code,
                       bool mendedValue = false);
    void countDroppedFailure(const QString& what);
    void settleAlias(bool textIsTheAliases);
    /// endLine: the end marker that ends the dropped lines, or 0.
    void finishDropped(int endLine = 0);
    void takePending(const QString& why);
    /// The header as C sees it, made on first need.
    const CHeaderModel& cModel();
    /// What C makes of the define on line, or nothing for a line without one.
    CMeaning meaningOfDefine(const QString& text, int line);
    void checkValue(const OxErrHeaderLine& line);
    void checkValueWord(const OxErrHeaderLine& line);
    bool inComment(const QString& text);
    void checkEncoding(const OxErrHeaderLine& line);
    void defineSymbol(const QString& symbol, int line);
    void checkErrorValues();
    void settleZeroValues();

    static QString quotedLine(const QString& text);

    /// A finding of kind at line, with the kind's severity.
    Diagnostic& report(int line, Finding kind, const QString& text);

    QByteArray m_content;
    std::optional<CHeaderModel> m_cModel;
    QList<Diagnostic> m_diagnostics;
    int m_lastLine = 0;
    int m_moduleCodeLine = 0;
    quint32 m_moduleCode = 0;
    bool m_stopped = false;
    // Whether any line began with "//**", and whether any block was opened.
    bool m_sawMarker = false;
    bool m_sawBlock = false;
    // The line of the last ModuleCode, ModuleName, TextFile, TextContext.
    QHash<QString, int> m_keyLines;
    int m_globalBlockLine = 0;
    int m_openBlockLine = 0;
    // Whether a C comment is open after the last line, and whether that
    // line's define stood inside one.
    bool m_inComment = false;
    bool m_lineInComment = false;
    int m_filedLines = 0;
    // Define lines read at file level outside C comments.
    QList<int> m_fileLevelDefines;
    Dropped m_dropped;
    Pending m_pending;
    QMap<quint32, SubModule> m_subModules;
    QHash<QString, int> m_symbols;
    // The words of the reserved values that a define outside C comments
    // gives, at any level.
    QSet<QString> m_definedSymbols;
    // Zero-value findings, whose fix depends on the symbols defined.
    QList<int> m_zeroValues;
    QList<ErrorValue> m_errorValues;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_HEADERLINTER_H
