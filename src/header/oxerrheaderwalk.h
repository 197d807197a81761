#ifndef OXERR_HEADERWALK_H
#define OXERR_HEADERWALK_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QStringRef>

QT_BEGIN_NAMESPACE
class QIODevice;
class QTextStream;
QT_END_NAMESPACE

/// What one line of a header was to the parser, as it read it. The
/// references point into the line and are valid only during the call that
/// hands the line over.
struct OxErrHeaderLine
{
    enum Kind
    {
        Plain,          ///< file level, no marker: no effect
        Marker,         ///< file level, a marker that acts (see failure)
        InactiveMarker, ///< file level, begins with "//**" but has no effect
        BlockEnd,       ///< the end marker of the block
        BlockSkip,      ///< blank or plain comment line inside a block
        PendingText,    ///< a "//**Name:" or "//**Text:" line inside a block
        Filed,          ///< a define that filed a sub-module or an error
        NotFiled,       ///< an error define with value 0 or 0xFFFFFFFF: nothing filed
        Failed          ///< a define line that ended its block (see failure)
    };
    enum Block
    {
        FileLevel,
        SubModuleBlock,
        ErrorCodeBlock
    };
    enum Failure
    {
        NoFailure,
        BadValue,         ///< the value word is no code: "couldn't convert"
        MissingName,      ///< a sub-module define without a pending name
        MissingText,      ///< an error define without a pending text
        UnknownSubModule, ///< an ErrBeginErrorCodes marker naming no filed sub-module
        BadModuleCode,    ///< a ModuleCode value that does not convert: reading stops
        LineTooLong       ///< a line beyond the line limit (told as an empty line): reading stops
    };

    int number = 0;
    /// The line, trimmed.
    const QString* text = nullptr;
    Kind kind = Plain;
    Block block = FileLevel;
    Failure failure = NoFailure;
    /// Markers: the keyword, and the value after the colon (null without one).
    QStringRef keyword;
    QStringRef value;
    /// Defines: the symbol and value word as matched, the code they give, and
    /// the key of the sub-module whose error block the line is in.
    QStringRef symbol;
    QStringRef valueWord;
    quint32 code = 0;
    quint32 subModuleKey = 0;
    /// Pending text lines: the text, trimmed.
    QStringRef pendingText;
};

/// Receives every line the parser reads, in order, once each.
class OxErrHeaderObserver
{
public:
    virtual ~OxErrHeaderObserver() = default;
    virtual void line(const OxErrHeaderLine& line) = 0;
};

/// The parser's walk over a header: file level and the three block kinds.
/// It fills module and writes the parser's four messages; with an observer it
/// also tells what each line was.
class OxErrHeaderWalk
{
public:
    OxErrHeaderWalk(OxErrModule& module, const QString& sourceFileName, QTextStream& stream,
                    OxErrHeaderObserver* observer = nullptr);

    /// The whole stream at file level. False when a ModuleCode value does
    /// not convert (reading stops after that line).
    bool fileLevel(QString& errorMessage);
    bool subModules(QString& errorMessage);
    bool errorCodes(quint32 subModuleKey, QString& errorMessage);
    bool globalErrorCodes(QString& errorMessage);
    bool subModuleErrorCodes(const QString& subModuleSymbol, QString& errorMessage);
    /// Converts the define on line; on failure the message names sourceFileName.
    static bool extractDefine(const QString& sourceFileName, const QString& line, long& code,
                              QString& symbol, QString& errorMessage);

    /// Tells the observer of the line that stopped the reading by its length.
    void reportLineTooLong();

private:
    /// The key of the first sub-module (in key order) with the symbol; false
    /// when there is none or it is filed under 0xFFFFFFFF.
    bool findErrorBlock(const QStringRef& subModuleSymbol, quint32& key) const;
    template <typename FileDefine>
    bool block(OxErrHeaderLine::Block kind, QLatin1String endMarker, QLatin1String textMarker,
               QString& errorMessage, FileDefine fileDefine);
    bool readLine();
    void report(OxErrHeaderLine& line);

    OxErrModule& m_module;
    const QString& m_sourceFileName;
    QTextStream& m_stream;
    OxErrHeaderObserver* m_observer;
    QString m_line;
    int m_lineNumber = 0;
    OxErrHeaderLine::Block m_block = OxErrHeaderLine::FileLevel;
    quint32 m_subModuleKey = 0;
};

/// The message of a parse that ran out of memory.
QString oxErrOutOfMemoryMessage(const QString& fileName);
/// parseHeaderFile() on an open device: headerBaseName and sourceFileName
/// are set from fileName as if that file had been opened. Stops at a line
/// beyond the line limit and when memory runs out, with a message.
bool oxErrParseHeader(OxErrModule& module, QString& sourceFileName, QIODevice& device,
                      const QString& fileName, OxErrHeaderObserver* observer,
                      QString& errorMessage);

#endif // OXERR_HEADERWALK_H
