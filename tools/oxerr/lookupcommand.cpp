/*
 * Defines the "lookup" command, which turns each argument into a 32-bit code and asks the error
 * database for its names, symbol and text. run() parses all arguments first, then applies the
 * locations, then answers code by code. Known codes are listed as they are answered, while JSON
 * answers are collected and written as one array at the end. An unknown code changes the exit
 * status but does not stop the others.
 */
#include "command.h"
#include "console.h"
#include "hexcode.h"
#include "jsonoption.h"
#include "locations.h"
#include "output.h"

#include "model/oxerrcodelayout.h"

#include <oxerr/oxerrdatabase.h>

#include <QtCore/QCommandLineParser>

#include <algorithm>

namespace OxErrTool {
namespace {

// Needed beside Qt's number conversion, which also accepts surrounding blanks, a plus sign and, in
// base 16, another "0x". Without this check "0x0x10" or "+5" would pass as codes. An empty text is
// refused, so "0x" or "-" alone is no code.
bool allDigits(const QString& text, int base)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](QChar c) {
        const ushort u = c.unicode();
        const bool decimal = u >= '0' && u <= '9';
        if (base == 10)
            return decimal;
        return decimal || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
}

// A code as hexadecimal with 0x, decimal (up to 4294967295) or negative
// decimal (down to -2147483648); the result is its 32 bits.
bool parseCode(const QString& text, quint32& code)
{
    // Qt sets this to false for a number beyond 64 bits; the comparisons below narrow the range to
    // 32. The code is assigned even when the text is refused, so a caller may use it only after a
    // true result.
    bool ok = false;
    if (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))) {
        const QString digits = text.mid(2);
        const qulonglong value = digits.toULongLong(&ok, 16);
        ok = ok && allDigits(digits, 16) && value <= 0xFFFFFFFFull;
        code = quint32(value);
    } else if (text.startsWith(QLatin1Char('-'))) {
        const QString digits = text.mid(1);
        const qulonglong value = digits.toULongLong(&ok, 10);
        ok = ok && allDigits(digits, 10) && value <= 0x80000000ull;
        // Negating in unsigned arithmetic gives the two's complement bits without signed overflow:
        // "-2144336895" has the digits 0x7FCFFBFF, and 0 minus that is 0x80300401. The largest
        // magnitude allowed, 0x80000000, maps to itself.
        code = quint32(0u - quint32(value));
    } else {
        const qulonglong value = text.toULongLong(&ok, 10);
        ok = ok && allDigits(text, 10) && value <= 0xFFFFFFFFull;
        code = quint32(value);
    }
    return ok;
}

CodeAnswer ask(OxErrDataBase& database, quint32 code)
{
    // The database takes codes as signed long values, so the bits are converted once and every
    // question below uses the same value.
    const long value = OxErrCode::toLong(code);
    CodeAnswer answer;
    answer.code = code;
    answer.moduleName = database.getModuleName(value);
    answer.subModuleName = database.getSubModuleName(value);
    answer.subModuleSymbol = database.getSubModuleSymbol(value);
    answer.errorSymbol = database.getErrorSymbol(value);
    answer.errorText = database.getErrorText(value);
    // The database falls back to the global sub-module when the code's own
    // sub-module has no entry under the code's key.
    answer.fromGlobalSubModule = answer.isKnown() &&
                                 OxErrCode::subModuleKey(code) != OxErrCode::GlobalSubModuleKey &&
                                 !database.queryErrorSymbols(value).contains(
                                     OxErrCode::toLong(OxErrCode::lookupErrorKey(code)));
    return answer;
}

Status run(const Invocation& invocation, Console& console)
{
    // Every argument is parsed before anything is looked up, so one bad code ends in a usage error
    // with no answers written.
    QList<quint32> codes;
    for (const QString& argument : invocation.arguments) {
        quint32 code = 0;
        if (!parseCode(argument, code))
            return console.usageError(QStringLiteral("lookup"),
                                      QStringLiteral("bad code '%1' (write 0x and hexadecimal "
                                                     "digits, or a decimal number)")
                                          .arg(argument));
        codes.append(code);
    }
    // Must precede the construction of the database, so that it finds the catalogues in the given
    // directories.
    applyLocationOptions(invocation.options);

    const bool json = wantsJson(invocation.options);
    OxErrDataBase database;
    Status status = Success;
    QJsonArray answers;
    for (const quint32 code : qAsConst(codes)) {
        const CodeAnswer answer = ask(database, code);
        if (!answer.isKnown()) {
            // The loop goes on, and a later known code does not set the status back to Success.
            status = InputError;
            // A null module name means that the module itself was not found; otherwise the module
            // is there but lacks this entry, and its name can be given.
            if (answer.moduleName.isNull())
                console.message(QStringLiteral("unknown code %1: no catalogue of module %2 found")
                                    .arg(hexCode(code), hexCode(OxErrCode::moduleCode(code))));
            else
                console.message(
                    QStringLiteral("unknown code %1: module %2 (%3) has no entry for it")
                        .arg(hexCode(code), hexCode(OxErrCode::moduleCode(code)),
                             answer.moduleName));
        }
        // In JSON unknown codes are appended too, so the array has one element for each argument,
        // in the same order. The plain listing leaves them out, since the message has already
        // named them.
        if (json)
            answers.append(answerJson(answer));
        else if (answer.isKnown())
            writeAnswerListing(console.out(), answer);
    }
    if (json)
        writeJson(console.out(), answers);
    return status;
}

} // namespace

Command lookupCommand()
{
    Command command;
    command.name = QStringLiteral("lookup");
    command.syntax = QStringLiteral("[--base DIR]... [--appl DIR]... [--json] CODE...");
    command.summary = QStringLiteral("Answer module, sub-module, symbol and text of error codes.");
    command.description = QStringLiteral(
        "A CODE is hexadecimal with 0x (0x80300401), decimal (3146753) or negative\n"
        "decimal (-2144336895). The answers come from the compiled catalogues installed\n"
        "in the locations \"base\" and \"appl\", as the application's error database finds\n"
        "them; a code whose own sub-module has no entry is answered from the module's\n"
        "global sub-module. An unknown code is reported on standard error and makes the\n"
        "exit status 1.");
    command.options = locationOptions() + QList<QCommandLineOption>{jsonOption()};
    command.minArguments = 1;
    command.argumentName = QStringLiteral("CODE");
    // parseCode() accepts codes such as -2144336895, whose leading '-' would otherwise make them
    // look like options.
    command.takesNegativeNumbers = true;
    command.run = run;
    return command;
}

} // namespace OxErrTool
