/*
 * Builds the HTML reference page from a template, a style sheet and a script held as program
 * resources. pageData() writes the modules as nested arrays, and referencePage() puts these, the
 * escaped title, the style and the script into the template, with hashes of the last two for the
 * page's security policy. filled() does the replacing in a single pass.
 */
#include "referencepage.h"

#include "scriptjson.h"

#include "model/oxerrcodelayout.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QMap>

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
        // Without an opening or a closing '@' the loop ends, and the rest of the template is
        // copied as it is.
        const int close = open < 0 ? -1 : page.indexOf('@', open + 1);
        if (close < 0)
            break;
        const QByteArray name = page.mid(open + 1, close - open - 1);
        const auto value = values.constFind(name);
        // For an unknown name only the text before the second '@' is copied, because that '@' may
        // open a real name. In "a@b@TITLE@" the name "b" is unknown, "a@b" is copied, and the
        // search goes on at the '@' before TITLE.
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

QByteArray pageData(const QList<PageModule>& modules)
{
    ScriptJson json;
    json.beginArray();
    for (const PageModule& module : modules) {
        const OxErrModule& record = module.record;
        // The arrays carry no field names, so a value is known only by its position. Adding,
        // removing or moving one here requires the same change in the page's script.
        json.beginArray();
        json.number(OxErrCode::moduleCode(OxErrCode::bits(record.moduleCode)));
        json.text(record.moduleName);
        json.text(record.headerBaseName);
        json.text(module.file);
        json.number(module.moduleLine);
        json.beginArray();
        for (auto sub = record.subModules.constBegin(); sub != record.subModules.constEnd();
             ++sub) {
            json.beginArray();
            json.number(sub.key());
            json.text(sub->symbol);
            json.text(sub->name);
            // A symbol without a known line gives 0, the default of QHash::value(). This is so for
            // modules that were not read from a header.
            json.number(module.defineLines.value(sub->symbol));
            // Entries lie flat in this array, four values each: key, symbol, text and line. Two
            // entries therefore make eight elements, not two inner arrays.
            json.beginArray();
            for (auto entry = sub->errorCodes.constBegin(); entry != sub->errorCodes.constEnd();
                 ++entry) {
                json.number(entry.key());
                json.text(entry->symbol);
                json.text(entry->text);
                json.number(module.defineLines.value(entry->symbol));
            }
            json.endArray();
            json.endArray();
        }
        json.endArray();
        json.endArray();
    }
    json.endArray();
    return json.take();
}

QByteArray referencePage(const QString& title, const QList<PageModule>& modules)
{
    const QByteArray style = resource("reference.css");
    const QByteArray script = resource("reference.js");
    QMap<QByteArray, QByteArray> values;
    // Only the title is escaped for HTML. Style and script have to go in unchanged, and the data
    // relies on ScriptJson to be fit for a script element.
    values.insert("TITLE", title.toHtmlEscaped().toUtf8());
    values.insert("STYLE", style);
    // A browser hashes the exact text between the tags, so the hash must be taken from the same
    // bytes that are inserted. Even a blank added around @STYLE@ or @SCRIPT@ in the template would
    // make it reject the element.
    values.insert("STYLE_HASH", hashSource(style));
    values.insert("SCRIPT", script);
    values.insert("SCRIPT_HASH", hashSource(script));
    values.insert("DATA", pageData(modules));
    return filled(resource("reference.html"), values);
}

} // namespace OxErrTool
