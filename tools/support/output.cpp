/*
 * Renders a module's catalogue, the answer about one code and the list of modules, each as a
 * listing or as JSON. A module's JSON is streamed through JsonStream, which needs its members in
 * sorted order; answers and module lists are built in memory as Qt JSON values, which writeJson
 * then writes in one go. In the listings, quoted and symbolText keep null and empty texts apart.
 */
#include "output.h"
#include "displaytext.h"
#include "hexcode.h"
#include "jsonstream.h"

#include "model/oxerrcodelayout.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonValue>
#include <QtCore/QTextStream>

#include <algorithm>

namespace OxErrTool {
namespace {

QString codeOf(int code)
{
    return hexCode(OxErrCode::bits(code));
}

// "0x00000400", or "0x00000400 (code 0x00000800)" where a record's own code
// differs from the key it is filed under.
QString keyAndCode(quint32 key, int code)
{
    // A second number appears only when the record disagrees with its place in the map, so that
    // the listing shows the mismatch.
    if (OxErrCode::bits(code) == key)
        return hexCode(key);
    return QStringLiteral("%1 (code %2)").arg(hexCode(key), codeOf(code));
}

} // namespace

QJsonValue jsonText(const QString& text)
{
    // A QJsonValue made from a null QString would be an empty string, so null has to be picked out
    // here.
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QString symbolText(const QString& symbol)
{
    // all_of is true for an empty range, so emptiness is tested first; an empty symbol then goes
    // to quoted and shows as "" rather than as a gap. The limit of 128 keeps out letters such as
    // ä, which isLetterOrNumber accepts.
    const bool bare = !symbol.isEmpty() && std::all_of(symbol.begin(), symbol.end(), [](QChar c) {
        return c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetterOrNumber());
    });
    return bare ? symbol : quoted(symbol);
}

QString quoted(const QString& text)
{
    // Written without quotes, so that it differs from a text that reads null, which gets them.
    if (text.isNull())
        return QStringLiteral("null");
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        // Escaping the backslash too keeps a real line break apart from a text that holds a
        // backslash followed by n.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            result += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            result += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            result += QLatin1String("\\t");
        else if (isHiddenControl(c))
            result += escapedControl(c);
        else
            result += c;
    }
    return result + QLatin1Char('"');
}

namespace {

// The 32-bit code that a log holds for an entry: module, sub-module and
// error key, or the key itself where the database keys by the whole code.
quint32 fullCode(const OxErrModule& module, quint32 subModuleKey, quint32 key)
{
    // A key that is already a whole code must not be combined again. Otherwise the parts are ORed
    // together: a module part of 0x00010000, sub-module key 0x00000400 and error key 0x00000003
    // give 0x00010403.
    if (OxErrCode::isWholeCodeKey(key))
        return key;
    return OxErrCode::moduleCode(OxErrCode::bits(module.moduleCode)) | subModuleKey | key;
}

} // namespace

// Opens and closes its own object, so a caller can write several modules into one array. A new
// member has to go in at its sorted place, because JsonStream writes each name at once and nothing
// is rearranged later.
void writeModuleJson(JsonStream& json, const QString& file, const OxErrModule& module)
{
    // Members in the order of their names, as QJsonObject keeps them.
    json.beginObject();
    json.name(QLatin1String("file"));
    json.text(file);
    json.name(QLatin1String("headerBaseName"));
    json.text(module.headerBaseName);
    json.name(QLatin1String("moduleCode"));
    json.text(codeOf(module.moduleCode));
    json.name(QLatin1String("moduleName"));
    json.text(module.moduleName);
    json.name(QLatin1String("subModules"));
    json.beginArray();
    for (auto sub = module.subModules.constBegin(); sub != module.subModules.constEnd(); ++sub) {
        json.beginObject();
        json.name(QLatin1String("code"));
        json.text(codeOf(sub->code));
        json.name(QLatin1String("errorCodes"));
        json.beginArray();
        for (auto entry = sub->errorCodes.constBegin(); entry != sub->errorCodes.constEnd();
             ++entry) {
            json.beginObject();
            json.name(QLatin1String("code"));
            json.text(codeOf(entry->code));
            json.name(QLatin1String("fullCode"));
            // Built from the map keys, not from the code fields of the records, which can differ
            // from them.
            json.text(hexCode(fullCode(module, sub.key(), entry.key())));
            json.name(QLatin1String("key"));
            json.text(hexCode(entry.key()));
            json.name(QLatin1String("symbol"));
            json.text(entry->symbol);
            json.name(QLatin1String("text"));
            json.text(entry->text);
            json.endObject();
        }
        // The array has to be closed before the next name, or the remaining sub-module members
        // would land inside it.
        json.endArray();
        json.name(QLatin1String("key"));
        json.text(hexCode(sub.key()));
        json.name(QLatin1String("name"));
        json.text(sub->name);
        json.name(QLatin1String("symbol"));
        json.text(sub->symbol);
        json.endObject();
    }
    json.endArray();
    json.name(QLatin1String("textContext"));
    json.text(module.textContext);
    json.name(QLatin1String("textFile"));
    json.text(module.textFile);
    json.endObject();
}

void writeModuleListing(QTextStream& out, const QString& file, const OxErrModule& module)
{
    out << displayText(file) << '\n'
        << "  module        " << codeOf(module.moduleCode) << ' ' << quoted(module.moduleName)
        << '\n'
        << "  text file     " << quoted(module.textFile) << '\n'
        << "  text context  " << quoted(module.textContext) << '\n'
        << "  header        " << quoted(module.headerBaseName) << '\n';
    for (auto sub = module.subModules.constBegin(); sub != module.subModules.constEnd(); ++sub) {
        out << "  sub-module " << keyAndCode(sub.key(), sub->code) << ' ' << symbolText(sub->symbol)
            << ' ' << quoted(sub->name) << '\n';
        for (auto entry = sub->errorCodes.constBegin(); entry != sub->errorCodes.constEnd();
             ++entry)
            out << "    " << keyAndCode(entry.key(), entry->code) << ' '
                << symbolText(entry->symbol) << ' ' << quoted(entry->text) << '\n';
    }
}

QJsonObject answerJson(const CodeAnswer& answer)
{
    // QJsonObject sorts its members, so the order here is free. The module code and sub-module key
    // are computed from the code asked about, so they are present even when the names are null.
    QJsonObject object{
        {QStringLiteral("code"), hexCode(answer.code)},
        {QStringLiteral("known"), answer.isKnown()},
        {QStringLiteral("moduleCode"), hexCode(OxErrCode::moduleCode(answer.code))},
        {QStringLiteral("moduleName"), jsonText(answer.moduleName)},
        {QStringLiteral("subModuleKey"), hexCode(OxErrCode::subModuleKey(answer.code))},
        {QStringLiteral("subModuleName"), jsonText(answer.subModuleName)},
        {QStringLiteral("subModuleSymbol"), jsonText(answer.subModuleSymbol)},
        {QStringLiteral("errorSymbol"), jsonText(answer.errorSymbol)},
        {QStringLiteral("errorText"), jsonText(answer.errorText)},
        {QStringLiteral("fromGlobalSubModule"), answer.fromGlobalSubModule}};
    // The translation member is left out altogether when no language was asked for; inside it, a
    // null text means that there is no translation.
    if (!answer.language.isNull())
        object.insert(
            QStringLiteral("translation"),
            QJsonObject{{QStringLiteral("language"), answer.language},
                        {QStringLiteral("file"), jsonText(answer.translationFile)},
                        {QStringLiteral("moduleName"), jsonText(answer.translatedModuleName)},
                        {QStringLiteral("subModuleName"), jsonText(answer.translatedSubModuleName)},
                        {QStringLiteral("errorText"), jsonText(answer.translatedErrorText)}});
    return object;
}

void writeAnswerListing(QTextStream& out, const CodeAnswer& answer)
{
    out << hexCode(answer.code) << '\n'
        << "  module      " << hexCode(OxErrCode::moduleCode(answer.code)) << ' '
        << quoted(answer.moduleName) << '\n'
        << "  sub-module  " << hexCode(OxErrCode::subModuleKey(answer.code)) << ' '
        << symbolText(answer.subModuleSymbol) << ' ' << quoted(answer.subModuleName) << '\n'
        << "  error       " << symbolText(answer.errorSymbol) << ' ' << quoted(answer.errorText);
    if (answer.fromGlobalSubModule)
        out << " (from the global sub-module)";
    out << '\n';
    if (answer.language.isNull())
        return;
    // The translations beside the source texts, under the same headings.
    const auto translation = [&](const char* heading, const QString& source,
                                 const QString& translated) {
        // A null or empty source has nothing to translate, so it gets no line instead of one
        // saying it is not translated.
        if (source.isEmpty())
            return;
        // Twelve columns match the padded headings above: sub-module is 10 characters plus 2
        // spaces, error 5 plus 7. An empty but non-null translation is shown as "", not as
        // missing.
        out << "  " << QString::fromLatin1(heading).leftJustified(12) << answer.language << ' '
            << (translated.isNull() ? QStringLiteral("(not translated)") : quoted(translated))
            << '\n';
    };
    translation("module", answer.moduleName, answer.translatedModuleName);
    translation("sub-module", answer.subModuleName, answer.translatedSubModuleName);
    translation("error", answer.errorText, answer.translatedErrorText);
}

QJsonArray moduleListJson(const OxErrMap& modules)
{
    QJsonArray result;
    for (auto it = modules.constBegin(); it != modules.constEnd(); ++it)
        result.append(
            QJsonObject{{QStringLiteral("moduleCode"), hexCode(OxErrCode::bits(it.key()))},
                        {QStringLiteral("moduleName"), jsonText(it.value())}});
    return result;
}

void writeModuleList(QTextStream& out, const OxErrMap& modules)
{
    // An empty map writes nothing at all, where the JSON form still gives an empty array.
    for (auto it = modules.constBegin(); it != modules.constEnd(); ++it)
        out << hexCode(OxErrCode::bits(it.key())) << ' ' << displayText(it.value()) << '\n';
}

void writeJson(QTextStream& out, const QJsonArray& array)
{
    // Must come before the text: toJson returns UTF-8 bytes, which are decoded to a QString and
    // encoded again by the stream's codec, so a locale's codec could lose characters. The stream
    // stays on UTF-8 afterwards.
    useJsonEncoding(out);
    out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

void writeJson(QTextStream& out, const QJsonObject& object)
{
    useJsonEncoding(out);
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace OxErrTool
