/*
 * Builds the reference page as one block of bytes from a template, a style sheet, a script and the
 * catalogue data. pageData() splits the data into an outline of modules and sub-modules and one
 * separate block of codes per module, tied together by the module's position in the list. Both are
 * nested arrays without field names, so the order in which values are written is the format that
 * the reader must follow. referencePage() collects all parts under names and has them put into the
 * template in a single pass.
 */
#include "referencepage.h"

#include "oxerrtextrole.h"

#include "codepattern.h"
#include "scriptjson.h"

#include "model/oxerrcodelayout.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QMap>

#include <algorithm>

namespace OxErrTool {
namespace {

QByteArray resource(const char* name)
{
    QFile file(QStringLiteral(":/oxerr/reference/") + QLatin1String(name));
    // Built into the program: a resource that does not open is a broken build.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the page resource %s is missing", name);
    return file.readAll();
}

// The source of a Content-Security-Policy that allows exactly this element.
QByteArray hashSource(const QByteArray& content)
{
    // The browser hashes the element's whole content, so the template must put no blank or line
    // break around the value inside the element.
    return "sha256-" + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toBase64();
}

// The template with each "@NAME@" replaced. Only the template is searched
// for names, never a value put in, so a catalogue string cannot take part.
QByteArray filled(const QByteArray& page, const QMap<QByteArray, QByteArray>& values)
{
    QByteArray out;
    int at = 0;
    for (;;) {
        const int open = page.indexOf('@', at);
        const int close = open < 0 ? -1 : page.indexOf('@', open + 1);
        if (close < 0)
            break;
        const QByteArray name = page.mid(open + 1, close - open - 1);
        const auto value = values.constFind(name);
        // An unknown name is copied without its closing "@", which may open the next name. In
        // "a@b@TITLE@" the name "b" is unknown, so "a@b" is copied and the search goes on at the
        // second "@", where TITLE is found.
        if (value == values.constEnd()) {
            out += page.mid(at, close - at);
            at = close;
            continue;
        }
        out += page.mid(at, open - at);
        out += *value;
        at = close + 1;
    }
    return out + page.mid(at);
}

} // namespace

// Writes the outline as the language followed by the list of modules. Translations are appended at
// the end of a module or sub-module, and only when a language is given, so the positions before
// them are the same in both cases.
PageData pageData(const QList<PageModule>& modules, const QString& language)
{
    const bool translated = !language.isNull();
    PageData data;
    ScriptJson outline;
    outline.beginArray();
    outline.text(language);
    outline.beginArray();
    for (const PageModule& module : modules) {
        // The translation of a text, null where there is none.
        const auto translation = [&module](const QString& role, const QString& text) {
            return text.isNull()
                       ? QString()
                       : module.translations.value(PageModule::translationKey(role, text));
        };
        const OxErrModule& record = module.record;
        outline.beginArray();
        outline.number(OxErrCode::moduleCode(OxErrCode::bits(record.moduleCode)));
        outline.text(record.moduleName);
        outline.text(record.headerBaseName);
        outline.text(module.file);
        outline.number(module.moduleLine);
        outline.beginArray();
        ScriptJson entries;
        entries.beginArray();
        for (auto sub = record.subModules.constBegin(); sub != record.subModules.constEnd();
             ++sub) {
            outline.beginArray();
            outline.number(sub.key());
            outline.text(sub->symbol);
            outline.text(sub->name);
            // A symbol without a known line gives the map's default, zero.
            outline.number(module.defineLines.value(sub->symbol));
            // The number of codes stands in the outline, so it is known before the module's
            // entries are read.
            outline.number(sub->errorCodes.size());
            if (translated)
                outline.text(translation(OxErrTextRole::subModuleName(), sub->name));
            outline.endArray();
            // One flat array for each sub-module, in the outline's order. A code takes four
            // values, or five with a translation: two codes make eight values or ten, so a reader
            // must step by the right width.
            entries.beginArray();
            for (auto entry = sub->errorCodes.constBegin(); entry != sub->errorCodes.constEnd();
                 ++entry) {
                entries.number(entry.key());
                entries.text(entry->symbol);
                entries.text(entry->text);
                entries.number(module.defineLines.value(entry->symbol));
                if (translated)
                    entries.text(translation(OxErrTextRole::errorText(), entry->text));
            }
            entries.endArray();
        }
        entries.endArray();
        outline.endArray();
        if (translated)
            outline.text(translation(OxErrTextRole::moduleName(), record.moduleName));
        outline.endArray();
        // Appended even for a module without codes; otherwise the later blocks would no longer
        // stand at their module's index.
        data.entries.append(entries.take());
    }
    outline.endArray();
    outline.endArray();
    data.outline = outline.take();
    return data;
}

// The entries of modules [first, last) as data elements of their own.
QByteArray entryElements(const PageData& data, int first, int last)
{
    // The number in each element is the index in the whole list, not in the range, so it still
    // names the right module when the list is written in two parts. An empty range gives no bytes.
    QByteArray out;
    for (int i = first; i < last; ++i)
        out += "<script type=\"application/json\" class=\"entries\" data-module=\"" +
               QByteArray::number(i) + "\">" + data.entries.at(i) + "</script>\n";
    return out;
}

// Hands the script the three masks, then a list of [first, last] pairs, from the constants this
// program uses itself, so that both take a code apart alike.
QByteArray codeLayoutData()
{
    ScriptJson json;
    json.beginArray();
    json.number(OxErrCode::ModuleMask);
    json.number(OxErrCode::SubModuleMask);
    json.number(OxErrCode::ErrorKeyMask);
    json.beginArray();
    for (const OxErrCode::CodeRange& range : OxErrCode::WholeCodeKeyRanges) {
        json.beginArray();
        json.number(range.first);
        json.number(range.last);
        json.endArray();
    }
    json.endArray();
    json.endArray();
    return json.take();
}

// Code points are written as decimal numbers: final sigma gives [962,963].
QByteArray searchFoldingData()
{
    ScriptJson json;
    json.beginArray();
    for (const QPair<uint, uint>& pair : foldingApartFromLowerCase()) {
        json.beginArray();
        json.number(pair.first);
        json.number(pair.second);
        json.endArray();
    }
    json.endArray();
    return json.take();
}

QByteArray referencePage(const QString& title, const QList<PageModule>& modules,
                         const QString& language)
{
    const QByteArray style = resource("reference.css");
    const QByteArray script = resource("reference.js");
    QMap<QByteArray, QByteArray> values;
    // The title is free text from the caller and is escaped before it enters the markup.
    values.insert("TITLE", title.toHtmlEscaped().toUtf8());
    values.insert("STYLE", style);
    // Hash and element are made from the same bytes; changing the style or script after this point
    // would make the browser refuse it.
    values.insert("STYLE_HASH", hashSource(style));
    values.insert("SCRIPT", script);
    values.insert("SCRIPT_HASH", hashSource(script));
    // Numbers and brackets only: they stand in an attribute as they are.
    values.insert("CODE_LAYOUT", codeLayoutData());
    values.insert("SEARCH_FOLDING", searchFoldingData());
    // The first module comes before the script, which draws the first
    // screen from it while the rest is read.
    const PageData data = pageData(modules, language);
    // Zero without modules, which leaves both ranges empty. With three modules the first part
    // holds index 0 and the rest 1 and 2.
    const int early = std::min(1, int(data.entries.size()));
    values.insert("OUTLINE", data.outline);
    values.insert("ENTRIES_FIRST", entryElements(data, 0, early));
    values.insert("ENTRIES_REST", entryElements(data, early, data.entries.size()));
    // Every value must be inserted by now: a name missing from the map stays in the page as plain
    // text.
    return filled(resource("reference.html"), values);
}

} // namespace OxErrTool
