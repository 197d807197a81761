#ifndef OXERR_TOOL_OUTPUT_H
#define OXERR_TOOL_OUTPUT_H

#include <oxerr/oxerrrecords.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

// How the tool shows catalogues and answers: an indented listing for people
// and JSON for programs. Codes are written by hexCode in both; a null string
// is null and an empty one "" in both.
namespace OxErrTool {

/// A text in double quotes (backslash, quote and control characters
/// escaped), or null for a null string.
QString quoted(const QString& text);
/// A symbol bare where it is an identifier, else quoted.
QString symbolText(const QString& symbol);
/// A string as JSON: null for a null string.
QJsonValue jsonText(const QString& text);

class JsonStream;

/// The whole module as one JSON object: its fields and its sub-modules in key
/// order, each with its entries in key order. Written as it goes, so that a
/// catalogue of any size costs no copy of itself.
void writeModuleJson(JsonStream& json, const QString& file, const OxErrModule& module);
void writeModuleListing(QTextStream& out, const QString& file, const OxErrModule& module);

/// What the database answers about one code.
struct CodeAnswer
{
    quint32 code = 0;
    QString moduleName;
    QString subModuleName;
    QString subModuleSymbol;
    QString errorSymbol;
    QString errorText;
    /// The entry came from the global sub-module, not from the code's own.
    bool fromGlobalSubModule = false;
    /// With a language asked for: its name, the translations of the three
    /// names and texts above (null where there is none) and the translation
    /// file they come from (null when none was found).
    QString language;
    QString translatedModuleName;
    QString translatedSubModuleName;
    QString translatedErrorText;
    QString translationFile;

    /// Whether the database has an entry for the code.
    bool isKnown() const { return !errorSymbol.isNull() || !errorText.isNull(); }
};
QJsonObject answerJson(const CodeAnswer& answer);
void writeAnswerListing(QTextStream& out, const CodeAnswer& answer);

/// Module code to name, as the database lists the installed modules.
QJsonArray moduleListJson(const OxErrMap& modules);
void writeModuleList(QTextStream& out, const OxErrMap& modules);

void writeJson(QTextStream& out, const QJsonArray& array);
void writeJson(QTextStream& out, const QJsonObject& object);

} // namespace OxErrTool

#endif // OXERR_TOOL_OUTPUT_H
