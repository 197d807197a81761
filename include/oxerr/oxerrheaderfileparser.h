#ifndef OXERR_OXERRHEADERFILEPARSER_H
#define OXERR_OXERRHEADERFILEPARSER_H

#include <oxerr/oxerrglobal.h>
#include <oxerr/oxerrrecords.h>

#include <QtCore/QString>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

class OxErrParserAccess;

/// The converter: holds one module catalogue and moves it between an
/// annotated error header, a compiled catalogue file (*.err) and a
/// regenerated header.
///
/// Fallible operations return false and write a message into the caller's
/// errorMessage only on failure; they never clear it. Pass an empty string and
/// inspect both the result and the string. No operation throws: memory that
/// runs out ends in the operation's ordinary failure.
class OXERR_EXPORT OxErrHeaderFileParser
{
public:
    /// An empty catalogue: no sub-modules, module code 0, all texts null.
    OxErrHeaderFileParser();
    OxErrHeaderFileParser(const OxErrHeaderFileParser& other);
    OxErrHeaderFileParser& operator=(const OxErrHeaderFileParser& other);
    /// Clears the catalogue, then releases it.
    virtual ~OxErrHeaderFileParser();

    /// Drops every sub-module, sets the module name null and the module code 0.
    /// Text file, text context and header base name are kept.
    void clear();
    /// Whether the catalogue has a module code (other than 0).
    bool isValid();

    /// Reads the annotated header fileName into the catalogue, adding to what
    /// it holds. False only when the file cannot be opened, a ModuleCode
    /// value does not convert, a line is longer than 1048576 characters or
    /// memory runs out (the last two with a message); a faulty block leaves its
    /// message and the result true.
    bool parseHeaderFile(const QString& fileName, QString& errorMessage);
    /// Whether some line of the file, trimmed, begins with "//**".
    bool isErrorHeaderFile(const QString& fileName);

    /// Writes the catalogue as an annotated header. The file is replaced only
    /// when everything was written, by renaming a new file over the path; a
    /// symbolic link, directory, device, FIFO or socket at the path is
    /// refused and left as it is.
    bool saveHeaderFile(const QString& fileName, QString& errorMessage);

    /// Writes the catalogue as a compiled catalogue file. The file is replaced
    /// only when everything was written, by renaming a new file over the path;
    /// a symbolic link, directory, device, FIFO or socket at the path is
    /// refused and left as it is.
    bool saveBinaryFile(const QString& fileName, QString& errorMessage);
    /// Reads a compiled catalogue file into the catalogue. On any failure,
    /// damaged data and a file beyond the limits of docs/compiled-files.md
    /// included, the catalogue is left unchanged.
    bool parseBinaryFile(const QString& fileName, QString& errorMessage);
    /// Whether the file opens as a container of compiled catalogues.
    bool isErrorBinaryFile(const QString& fileName);
    /// Converts fileName into the catalogue and names its output: for a
    /// "*.err" file the base name of the header it was made from, for a header
    /// "0x" and the module code as eight lower-case hexadecimal digits.
    QString outputFileBaseName(const QString& fileName);

private:
    friend class OxErrParserAccess;

    bool extractDefine(const QString& line, long& code, QString& symbol, QString& errorMessage);
    bool parseSubModules(QTextStream& stream, QString& errorMessage);
    bool parseErrorCodes(QTextStream& stream, long subModuleCode, QString& errorMessage);
    bool parseGlobalErrorCodes(QTextStream& stream, QString& errorMessage);
    bool parseSubModuleErrorCodes(QTextStream& stream, const QString& subModuleSymbol,
                                  QString& errorMessage);

    OxErrModule module;
    QString sourceFileName;
};

#endif // OXERR_OXERRHEADERFILEPARSER_H
