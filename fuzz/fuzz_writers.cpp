// Arbitrary strings through the tool's CSV, JSON and SARIF writers. The input
// is UTF-16 (lone surrogates and control characters included), its strings
// apart by U+0000. A CSV record reads back, by RFC 4180, to its fields, and a
// guarded text field to its text after the apostrophe, never to a formula;
// a JSON string, the streamed JSON and the findings as JSON and SARIF parse,
// byte for byte as Qt writes them where the stream promises it, and give
// every string back.

#include "csvrecord.h"
#include "findingoptions.h"
#include "findingsdocument.h"
#include "fuzzsupport.h"
#include "headerdiagnosis.h"
#include "jsonstream.h"
#include "output.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTextStream>
#include <QtCore/QUrl>

using namespace OxErrFuzz;
using namespace OxErrTool;

namespace {

// Reads one CSV record that ends in CRLF and is all of text, as RFC 4180
// describes it: fields apart by commas, a quoted field with its quotes
// doubled, CR and LF only in a quoted field. False for anything else.
bool readCsvRecord(const QString& text, QStringList& fields)
{
    fields.clear();
    int at = 0;
    const int size = text.size();
    for (;;) {
        QString field;
        if (at < size && text.at(at) == QLatin1Char('"')) {
            ++at;
            for (;;) {
                if (at >= size)
                    return false;
                if (text.at(at) == QLatin1Char('"')) {
                    if (at + 1 < size && text.at(at + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += text.at(at++);
            }
        } else {
            while (at < size && text.at(at) != QLatin1Char(',') &&
                   text.at(at) != QLatin1Char('\r')) {
                if (text.at(at) == QLatin1Char('"') || text.at(at) == QLatin1Char('\n'))
                    return false;
                field += text.at(at++);
            }
        }
        fields << field;
        if (at < size && text.at(at) == QLatin1Char(',')) {
            ++at;
            continue;
        }
        return text.midRef(at) == QLatin1String("\r\n");
    }
}

bool startsAsFormula(const QString& text)
{
    return !text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.at(0));
}

void checkCsv(const QStringList& fields)
{
    QStringList read;
    OXERR_FUZZ_CHECK(readCsvRecord(csvRecord(fields), read));
    OXERR_FUZZ_CHECK(read == fields);

    QStringList guarded;
    for (const QString& field : fields)
        guarded << csvText(field);
    OXERR_FUZZ_CHECK(readCsvRecord(csvRecord(guarded), read));
    OXERR_FUZZ_CHECK(read.size() == fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        OXERR_FUZZ_CHECK(!startsAsFormula(read.at(i)));
        if (read.at(i) != fields.at(i))
            OXERR_FUZZ_CHECK(startsAsFormula(fields.at(i)) &&
                             read.at(i) == QLatin1Char('\'') + fields.at(i));
    }
}

// Qt's reader takes a U+FEFF that opens a string for a byte order mark and,
// on some of its paths (QString::fromUtf8), drops it. The writers write the
// character, as QJsonDocument itself does, and other readers keep it; so the
// strings read back are compared without it.
QString withoutOpeningBom(const QString& text)
{
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

bool readsBack(const QString& read, const QString& written)
{
    return withoutOpeningBom(read) == withoutOpeningBom(written);
}

QJsonValue withoutOpeningBoms(const QJsonValue& value)
{
    if (value.isString())
        return withoutOpeningBom(value.toString());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(withoutOpeningBoms(element));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = withoutOpeningBoms(it.value());
        return object;
    }
    return value;
}

QJsonDocument parsed(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        std::fprintf(stderr, "JSON refused at %d: %s\n", error.offset,
                     qPrintable(error.errorString()));
    OXERR_FUZZ_CHECK(error.error == QJsonParseError::NoError);
    return document;
}

void checkJsonString(const QString& text)
{
    const QJsonDocument document = parsed('[' + jsonString(text).toUtf8() + ']');
    OXERR_FUZZ_CHECK(document.isArray() && document.array().size() == 1);
    OXERR_FUZZ_CHECK(readsBack(document.array().at(0).toString(), text));
}

// The same document streamed and built as Qt's: each string on its own, in
// an object with a null and a boolean beside it, and in an array (an empty
// one for an empty string).
void checkJsonStream(const QStringList& strings)
{
    QByteArray streamed;
    QJsonArray built;
    {
        QTextStream out(&streamed);
        JsonStream json(out);
        json.beginArray();
        for (int i = 0; i < strings.size(); ++i) {
            const QString& text = strings.at(i);
            switch (i % 3) {
            case 0:
                json.text(text);
                built.append(text);
                break;
            case 1:
                json.beginObject();
                json.name(QLatin1String("empty"));
                json.text(QString());
                json.name(QLatin1String("text"));
                json.text(text);
                json.name(QLatin1String("true"));
                json.boolean(text.size() % 2 == 0);
                json.endObject();
                built.append(QJsonObject{{QStringLiteral("empty"), QJsonValue::Null},
                                         {QStringLiteral("text"), text},
                                         {QStringLiteral("true"), text.size() % 2 == 0}});
                break;
            default:
                json.beginArray();
                if (!text.isEmpty())
                    json.text(text);
                json.endArray();
                built.append(text.isEmpty() ? QJsonArray() : QJsonArray{text});
                break;
            }
        }
        json.endArray();
    }
    const QJsonDocument document = parsed(streamed);
    OXERR_FUZZ_CHECK(document.isArray());
    OXERR_FUZZ_CHECK(withoutOpeningBoms(document.array()) == withoutOpeningBoms(built));
    OXERR_FUZZ_CHECK(streamed == QJsonDocument(built).toJson(QJsonDocument::Indented));
}

// Findings with the strings as their file, texts, kinds and fixes, written
// as JSON and as SARIF.
// A file's location is a URI reference in the characters a URI may hold,
// every other one percent-encoded; it gives the path back (for a path that
// UTF-8 can hold): an absolute path as a file URI, a relative one relative
// to the working directory.
void checkFileUri(const QJsonObject& artifact, const QString& file)
{
    const QString uri = artifact.value(QStringLiteral("uri")).toString();
    for (int i = 0; i < uri.size(); ++i) {
        const QChar c = uri.at(i);
        if (c == QLatin1Char('%')) {
            const QString digits = uri.mid(i + 1, 2);
            OXERR_FUZZ_CHECK(digits.size() == 2);
            for (const QChar digit : digits)
                OXERR_FUZZ_CHECK(QStringLiteral("0123456789ABCDEF").contains(digit));
            i += 2;
            continue;
        }
        OXERR_FUZZ_CHECK(c.unicode() < 0x80 &&
                         (c.isLetterOrNumber() || QStringLiteral("-._~/:").contains(c)));
    }
    if (!file.isValidUtf16())
        return;
    const QString path = QDir::cleanPath(file);
    // A leading ':' names a file of the working directory, not one of Qt's
    // resources.
    if (!path.startsWith(QLatin1Char('/'))) {
        OXERR_FUZZ_CHECK(artifact.value(QStringLiteral("uriBaseId")).toString() ==
                         QLatin1String("%SRCROOT%"));
        OXERR_FUZZ_CHECK(QUrl::fromPercentEncoding(uri.toLatin1()) == path);
    } else {
        OXERR_FUZZ_CHECK(QUrl(uri, QUrl::StrictMode).toLocalFile() == path);
    }
}

void checkFindings(const QStringList& strings)
{
    const QString file = strings.value(0);
    HeaderDiagnosis diagnosis;
    for (int i = 1; i < strings.size() && i < 64; i += 4) {
        Diagnostic d(i % 8 == 1 ? Diagnostic::Error : Diagnostic::Warning, i, strings.value(i),
                     strings.value(i + 1));
        d.start = 0;
        d.column = 1;
        d.fix.advice = strings.value(i + 2);
        d.fix.replacement = strings.value(i + 3);
        d.fix.action = d.fix.replacement.isEmpty() ? Fix::None : Fix::Replace;
        d.fix.length = 1;
        diagnosis.diagnostics << d;
    }
    FindingOptions options;
    FindingsDocument document;
    document.add(file, FindingsDocument::Source::Path, diagnosis, options);
    QList<Diagnostic> shown;
    for (const Diagnostic& d : qAsConst(diagnosis.diagnostics))
        if (options.shows(d))
            shown << d;

    QByteArray json;
    {
        QTextStream out(&json);
        document.writeJson(out);
    }
    const QJsonDocument findings = parsed(json);
    OXERR_FUZZ_CHECK(findings.isArray() && findings.array().size() == shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        const QJsonObject finding = findings.array().at(i).toObject();
        OXERR_FUZZ_CHECK(readsBack(finding.value(QStringLiteral("file")).toString(), file));
        OXERR_FUZZ_CHECK(
            readsBack(finding.value(QStringLiteral("message")).toString(), shown.at(i).text));
        OXERR_FUZZ_CHECK(
            readsBack(finding.value(QStringLiteral("kind")).toString(), shown.at(i).kind));
        const QJsonObject fix = finding.value(QStringLiteral("fix")).toObject();
        OXERR_FUZZ_CHECK(
            readsBack(fix.value(QStringLiteral("advice")).toString(), shown.at(i).fix.advice));
        OXERR_FUZZ_CHECK(readsBack(fix.value(QStringLiteral("replacement")).toString(),
                                   shown.at(i).fix.replacement));
    }

    QByteArray sarif;
    {
        QTextStream out(&sarif);
        document.writeSarif(out);
    }
    const QJsonDocument log = parsed(sarif);
    OXERR_FUZZ_CHECK(log.isObject());
    const QJsonArray runs = log.object().value(QStringLiteral("runs")).toArray();
    OXERR_FUZZ_CHECK(runs.size() == 1);
    const QJsonArray results = runs.at(0).toObject().value(QStringLiteral("results")).toArray();
    OXERR_FUZZ_CHECK(results.size() == shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        const Diagnostic& d = shown.at(i);
        const QJsonObject result = results.at(i).toObject();
        OXERR_FUZZ_CHECK(readsBack(result.value(QStringLiteral("ruleId")).toString(),
                                   d.kind.isEmpty() ? QStringLiteral("io") : d.kind));
        OXERR_FUZZ_CHECK(readsBack(result.value(QStringLiteral("message"))
                                       .toObject()
                                       .value(QStringLiteral("text"))
                                       .toString(),
                                   findingText(d, options)));
        const QJsonObject location = result.value(QStringLiteral("locations"))
                                         .toArray()
                                         .at(0)
                                         .toObject()
                                         .value(QStringLiteral("physicalLocation"))
                                         .toObject();
        checkFileUri(location.value(QStringLiteral("artifactLocation")).toObject(), file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    // Code unit by code unit: no byte order mark is taken for one.
    QString input;
    input.reserve(int(size / 2));
    for (size_t i = 0; i + 1 < size; i += 2)
        input += QChar(ushort(data[i] | data[i + 1] << 8));
    const QStringList strings = input.split(QChar(0));
    checkCsv(strings);
    for (const QString& text : strings)
        checkJsonString(text);
    checkJsonStream(strings);
    checkFindings(strings);
    return 0;
}
