#ifndef OXERR_TOOL_INPUTFILE_H
#define OXERR_TOOL_INPUTFILE_H

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QString>

namespace OxErrTool {

/// Opens file on the standard input for reading, through its descriptor
/// rather than the C stream: on Windows reading the stream fails at the end
/// of a pipe, where the descriptor's read ends the input.
bool openStandardInput(QFile& file);

/// One file named on the command line, read exactly once. A regular file is
/// read from disk as it is parsed; standard input ("-"), /dev/stdin, a named
/// pipe or any other file that is not regular is read whole into memory
/// first, since it can be read only once and may give nothing before its
/// writer has written.
class InputFile
{
public:
    explicit InputFile(const QString& argument);

    /// False after writing the system's reason into error.
    bool open(QString& error);
    QIODevice& device();

    /// How messages name the input: the argument, "<stdin>" for "-".
    const QString& displayName() const { return m_displayName; }
    /// The name the parser records for it ("stdin" for "-").
    const QString& parseName() const { return m_parseName; }
    /// Whether it is standard input ("-"), which has no path.
    bool isStandardInput() const;
    /// Whether it is a regular file, whose path other code may open itself.
    bool isRegularFile() const { return m_regular; }
    /// Whether its content is a compiled catalogue rather than a header: a
    /// compiled-catalogue container, or a file without any "//**" marker
    /// line. Regular files only; call before open().
    bool holdsCompiledCatalogue() const;
    /// Whether it is a compiled-catalogue container (regular files only).
    bool isCompiledContainer() const;

private:
    QString m_argument;
    QString m_displayName;
    QString m_parseName;
    bool m_regular = false;
    QFile m_file;
    QBuffer m_buffer;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_INPUTFILE_H
