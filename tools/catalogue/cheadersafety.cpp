#include "cheadersafety.h"

#include "hexcode.h"
#include "model/oxerrcodelayout.h"
#include "output.h"

#include <algorithm>

namespace OxErrTool {
namespace {

bool isIdentifierCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool isIdentifier(const QString& symbol)
{
    return !symbol.isEmpty() && !symbol.at(0).isDigit() &&
           std::all_of(symbol.cbegin(), symbol.cend(), isIdentifierCharacter);
}

// A backslash at the end of a line joins the next line to it before a C
// compiler looks for comments; blanks between them do not stop that in
// common compilers, and in ISO mode "??/" is a backslash.
bool endsInContinuation(const QString& value)
{
    int end = value.size();
    while (end > 0 &&
           (value.at(end - 1) == QLatin1Char(' ') || value.at(end - 1) == QLatin1Char('\t') ||
            value.at(end - 1) == QLatin1Char('\f') || value.at(end - 1) == QLatin1Char('\v')))
        --end;
    const QStringRef kept = value.leftRef(end);
    return kept.endsWith(QLatin1Char('\\')) || kept.endsWith(QLatin1String("?\?/"));
}

QString codeText(int code)
{
    return hexCode(OxErrCode::bits(code));
}

const char Continuation[] = "%1 ends in a line continuation ('\\' or '?\?/'), which would draw "
                            "the define on the next line into its comment";
const char NoIdentifier[] = "%1 is no C identifier (a letter or '_', then letters, digits and "
                            "'_'), so the define would read differently";

QString continuation(const QString& what)
{
    return QString::fromLatin1(Continuation).arg(what);
}

QString noIdentifier(const QString& what)
{
    return QString::fromLatin1(NoIdentifier).arg(what);
}

} // namespace

QString findUnsafeValue(const OxErrModule& module)
{
    if (!std::all_of(module.headerBaseName.cbegin(), module.headerBaseName.cend(),
                     isIdentifierCharacter))
        return QStringLiteral("the catalogue's header name %1 holds characters other than "
                              "letters, digits and '_', which would make the include guard "
                              "read differently")
            .arg(quoted(module.headerBaseName));
    const struct
    {
        const char* key;
        const QString& value;
    } keys[] = {{"ModuleName", module.moduleName},
                {"TextFile", module.textFile},
                {"TextContext", module.textContext}};
    for (const auto& key : keys) {
        if (endsInContinuation(key.value))
            return continuation(QStringLiteral("the module key %1").arg(QLatin1String(key.key)));
    }
    // A record is named by its symbol only where that is known to be safe to
    // show, and always by its code.
    for (const OxErrSubModule& subModule : module.subModules) {
        if (!isIdentifier(subModule.symbol))
            return noIdentifier(QStringLiteral("the symbol %1 of sub-module %2")
                                    .arg(quoted(subModule.symbol), codeText(subModule.code)));
        const QString inSubModule =
            QStringLiteral("sub-module %1 (%2)").arg(subModule.symbol, codeText(subModule.code));
        if (endsInContinuation(subModule.name))
            return continuation(QStringLiteral("the name of ") + inSubModule);
        for (const OxErrSymbolText& entry : subModule.errorCodes) {
            if (!isIdentifier(entry.symbol))
                return noIdentifier(
                    QStringLiteral("the symbol %1 of error %2 in %3")
                        .arg(quoted(entry.symbol), codeText(entry.code), inSubModule));
            if (endsInContinuation(entry.text))
                return continuation(QStringLiteral("the text of error %1 (%2) in %3")
                                        .arg(entry.symbol, codeText(entry.code), inSubModule));
        }
    }
    return QString();
}

} // namespace OxErrTool
