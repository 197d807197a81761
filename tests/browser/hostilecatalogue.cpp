// Writes a compiled catalogue whose every string tries to break out of the
// page it is shown in, and prints those strings as JSON, each as its UTF-16
// code units (numbers, so that no JSON writer has a say in how a lone
// surrogate comes across).
//
//     oxerr_hostile_catalogue FILE.err
#include "header/oxerrparseraccess.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <cstdio>

namespace {

// Appends one QChar per code unit and checks no pairing, so a lone surrogate or an embedded zero
// lands in the string exactly as given. units({0xD83D, 0xDE00}) has size 2, although it encodes
// one character.
QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (const char16_t unit : list)
        text += QChar(unit);
    return text;
}

QJsonArray unitsOf(const QString& text)
{
    QJsonArray result;
    // Walks code units, not characters: the pair D83D DE00 comes out as the two numbers 55357 and
    // 56832, and a zero unit as a plain 0.
    for (const QChar c : text)
        result.append(int(c.unicode()));
    return result;
}

// Gives an array of arrays in list order, so an index means the same string here as in the source
// list.
QJsonArray unitsOf(const QStringList& texts)
{
    QJsonArray result;
    for (const QString& text : texts)
        result.append(unitsOf(text));
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name counts as the first argument, so 2 means exactly one file path was given.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: oxerr_hostile_catalogue FILE.err\n");
        return 2;
    }
    // Must stay in step with symbols below: the loop pairs both lists by index and runs to
    // texts.size(), so a text added without a symbol would read past the end of symbols.
    const QStringList texts{
        QStringLiteral("</script><script>window.__pwned = 1</script>"),
        QStringLiteral("<img src=x onerror=\"window.__pwned = 2\">"),
        QStringLiteral("<!-- a & b &amp; \"double\" 'single' --> <![CDATA[ ]]>"),
        QStringLiteral("line") + QChar(0x2028) + QStringLiteral("separator") + QChar(0x2029) +
            QStringLiteral("paragraph"),
        QStringLiteral("high ") + units({0xD800}) + QStringLiteral(" alone, low ") +
            units({0xDC00}) + QStringLiteral(" alone, reversed ") + units({0xDC00, 0xD800}),
        units({0x01, 0x07, '\t', 0x1B}) + QStringLiteral("[31m red") + units({0x7F, 0x00}) +
            QStringLiteral("end"),
        QStringLiteral("\u00dcberstr\u00f6mung im K\u00fchlkreislauf"),
        QStringLiteral("@SCRIPT@ @DATA@ @TITLE@ \\u003c/script> \\"),
        QStringLiteral("pair ") + units({0xD83D, 0xDE00}) + QStringLiteral(" and \r\n lines"),
        QStringLiteral(
            "<style>body{display:none}</style><link rel=stylesheet href=http://127.0.0.1:9/x.css>"),
    };
    const QStringList symbols{
        QStringLiteral("HOSTILE_SCRIPT"),     QStringLiteral("HOSTILE_<b>IMG</b>"),
        QStringLiteral("HOSTILE_COMMENT"),    QStringLiteral("HOSTILE_SEPARATORS"),
        QStringLiteral("HOSTILE_SURROGATES"), QStringLiteral("HOSTILE_CONTROL"),
        QStringLiteral("HOSTILE_ACCENTS"),    QStringLiteral("HOSTILE_TOKENS"),
        QStringLiteral("HOSTILE_PAIR"),       QStringLiteral("HOSTILE_STYLE"),
    };
    const QString moduleName = QStringLiteral("<b>Hostile</b> & \"module\" </script>");
    const QString subName = QStringLiteral("</tbody></table><script>window.__pwned = 3</script>");

    OxErrModule module;
    module.moduleCode = 0x00700000;
    module.moduleName = moduleName;
    module.textFile = QStringLiteral("hostile");
    module.headerBaseName = QStringLiteral("hostile_errors");
    OxErrSubModule sub;
    sub.code = 0x00700400;
    sub.name = subName;
    sub.symbol = QStringLiteral("HOSTILE_SUB");
    // Map keys and codes both start at 1 past their base: i = 0 gives key 1 and code 0x00700401, i
    // = 9 gives key 10 and code 0x0070040A.
    for (int i = 0; i < texts.size(); ++i) {
        OxErrSymbolText entry(symbols.at(i), texts.at(i));
        entry.code = 0x00700401 + i;
        sub.errorCodes.insert(quint32(i + 1), entry);
    }
    // Has to follow the loop, because the map stores a copy of sub and entries added to sub
    // afterwards would not reach it. The key 0x400 is the low part of sub.code.
    module.subModules.insert(0x400, sub);

    OxErrHeaderFileParser converter;
    // Puts the hand-built module straight into the converter, so no header has to be parsed to get
    // these strings into it.
    OxErrParserAccess::module(converter) = module;
    QString message;
    // Saving comes before any output, so a failed save leaves stdout empty and returns 1 with the
    // message on stderr.
    if (!converter.saveBinaryFile(arguments.at(1), message)) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    // Built from the strings in memory, not read back from the saved file, so it records what went
    // in. symbols and texts can be matched by index.
    const QJsonObject expected{{QStringLiteral("moduleName"), unitsOf(moduleName)},
                               {QStringLiteral("subModuleName"), unitsOf(subName)},
                               {QStringLiteral("symbols"), unitsOf(symbols)},
                               {QStringLiteral("texts"), unitsOf(texts)}};
    // fputs stops at a zero byte, which is no problem here: the JSON holds only fixed keys, digits
    // and punctuation.
    std::fputs(QJsonDocument(expected).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}
