// The header model: C's value and type of expressions and defines on the
// target (ILP32), #if groups, continued lines and comments, macro
// replacement, the reasons of what is unknown, the bounds of the work on
// hostile headers, and gcc -m32 as the judge of every define of real
// headers.

#include "cheadermodel.h"
#include "ctarget.h"
#include "headerdiagnosis.h"

#include "oxerrtestcoracle.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QtTest>

using namespace OxErrTool;

namespace {

// Every test builds its model through headerLines, the same splitter that compilerAgrees() uses on
// the bytes of real headers, so the line numbers given in the tables mean the same as those of a
// header read from disk.
CHeaderModel modelOf(const QByteArray& text)
{
    return CHeaderModel(headerLines(text));
}

// Macros of mingw-w64's winerror.h and the like, and some that test
// replacement's rules.
const char* const ExpressionHeader = R"(
#define WSABASEERR 10000
#define WSAEINTR (WSABASEERR + 4)
#if defined (RC_INVOKED) || defined (__WIDL__)
#define _HRESULT_TYPEDEF_(_sc) _sc
#else
#define _HRESULT_TYPEDEF_(_sc) ((HRESULT)_sc)
#endif
#define FACILITY_WIN32 7
#define __HRESULT_FROM_WIN32(x) ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT) (((x) & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000)))
#define HRESULT_FROM_WIN32(x) __HRESULT_FROM_WIN32(x)
#define MAKE_HRESULT(sev,fac,code) ((HRESULT) (((unsigned __LONG32)(sev)<<31) | ((unsigned __LONG32)(fac)<<16) | ((unsigned __LONG32)(code))))
#define CAT(a, b) a ## b
#define STR(x) #x
#define SELF (SELF + 1)
#define PING PONG
#define PONG PING
#define f(a) a*g
#define g(a) f(a)
#define ID(x) x
#define SUM(a, ...) (a + __VA_ARGS__ + 0)
#define COMMA_ARGS(a, ...) ID(a , ## __VA_ARGS__)
typedef unsigned short MY_CODE;
typedef __LONG32 MY_LONG;
typedef struct tag DWORD;
)";

// gcc -m32 as the judge of real headers. A header is read by gcc as the model
// reads it: its #include lines blanked, as the model follows none; the
// target's prelude and the standard headers that the Linux ones include
// before it, and Windows' integer types as winnt.h and windef.h declare
// them.
const char* const OraclePrelude = R"(#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
%1
typedef char CHAR;
typedef unsigned char UCHAR, BYTE;
typedef short SHORT;
typedef unsigned short USHORT, WORD;
typedef int INT, BOOL;
typedef unsigned int UINT;
typedef long LONG, HRESULT, SCODE, NTSTATUS;
typedef unsigned long ULONG, DWORD;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
#include "header.h"
#define OXERR_TYPE(x) _Generic((x), _Bool: "_Bool", char: "char", signed char: "signed char", \
    unsigned char: "unsigned char", short: "short", unsigned short: "unsigned short", \
    int: "int", unsigned int: "unsigned int", long: "long", unsigned long: "unsigned long", \
    long long: "long long", unsigned long long: "unsigned long long", default: "other")
)";

// The lines of source (1-based) that gcc reports an error on.
QSet<int> errorLines(const QString& output, const QString& source)
{
    // The path is escaped because its dots would match any character otherwise, and the pattern
    // wants "path:line:column: error:", so warnings, notes and errors that gcc places in another
    // file are passed over. A set keeps one entry for a line with several errors.
    QSet<int> lines;
    const QRegularExpression error(QRegularExpression::escape(source) +
                                   QStringLiteral(":(\\d+):\\d+: error:"));
    auto match = error.globalMatch(output);
    while (match.hasNext())
        lines.insert(match.next().captured(1).toInt());
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like another with _data appended
// fills the table for it: the test then runs once per row and reads the row with QFETCH. The
// column names given to addColumn must therefore match the QFETCH names and types exactly.
class TestCHeaderModel : public QObject
{
    Q_OBJECT

private slots:
    void expressions_data();
    void expressions();
    void defines_data();
    void defines();
    void objectDefinesAndMacros();
    void spellings_data();
    void spellings();
    void boundedWork_data();
    void boundedWork();
    void compilerAgrees_data();
    void compilerAgrees();
};

// known: the value in decimal and its type; unknown: a part of the reason.
void TestCHeaderModel::expressions_data()
{
    // The value column does double duty: expressions() compares it whole for a known row, but only
    // looks for it inside the reason for an unknown one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("type");

    const auto value = [](const char* name, const char* text, const char* decimal,
                          const char* type) {
        QTest::newRow(name) << QString::fromLatin1(text) << true << QString::fromLatin1(decimal)
                            << QString::fromLatin1(type);
    };
    // The type stays empty here, since expressions() compares it for known rows only.
    const auto unknown = [](const char* name, const char* text, const char* reason) {
        QTest::newRow(name) << QString::fromLatin1(text) << false << QString::fromLatin1(reason)
                            << QString();
    };
    // Literals at the edges of their types: long is no wider than int.
    value("int's largest", "2147483647", "2147483647", "int");
    // A decimal literal without u tries only signed types: int, long, long long. As long has 32
    // bits here too, 2147483648 skips it and becomes long long.
    value("decimal beyond int", "2147483648", "2147483648", "long long");
    value("hexadecimal int", "0x7FFFFFFF", "2147483647", "int");
    // A hexadecimal literal also tries the unsigned type of each rank, so 0x80000000 stops at
    // unsigned int, where the same number in decimal went on to long long.
    value("hexadecimal beyond int", "0x80000000", "2147483648", "unsigned int");
    value("hexadecimal unsigned's largest", "0xFFFFFFFF", "4294967295", "unsigned int");
    value("hexadecimal beyond 32 bits", "0x100000000", "4294967296", "long long");
    value("hexadecimal 64 bits", "0xFFFFFFFFFFFFFFFF", "18446744073709551615",
          "unsigned long long");
    value("long long's largest", "9223372036854775807", "9223372036854775807", "long long");
    // This is 2 to the power 63, one more than the row above. It would fit 64 unsigned bits, but a
    // decimal literal without u may not take an unsigned type.
    unknown("decimal beyond long long", "9223372036854775808", "too large for any signed type");
    unknown("beyond 64 bits", "0x10000000000000000", "too large for any integer type");
    value("octal", "017", "15", "int");
    // The leading 0 makes the literal octal, and 8 is no octal digit; reading it as decimal 8
    // would give a value that C does not.
    unknown("octal with 8", "08", "no integer constant");
    value("u", "2147483648u", "2147483648", "unsigned int");
    value("u beyond 32 bits", "4294967296u", "4294967296", "unsigned long long");
    value("L", "1L", "1", "long");
    // L sets the smallest rank to try, not the final type: the decimal form moves past a 32-bit
    // long to long long, while the hexadecimal form in the next row may take unsigned long first.
    value("decimal L beyond long", "2147483648L", "2147483648", "long long");
    value("hexadecimal L beyond long", "0x80000000L", "2147483648", "unsigned long");
    value("ul", "1ul", "1", "unsigned long");
    value("LU", "1LU", "1", "unsigned long");
    value("ll", "1ll", "1", "long long");
    value("uLL", "1uLL", "1", "unsigned long long");
    value("LLu", "1LLu", "1", "unsigned long long");
    // C allows ll and LL but no mix of the two cases.
    unknown("lL", "1lL", "no integer constant");
    unknown("MSVC's i64", "1i64", "no integer constant");
    unknown("floating", "1.5", "floating constant");
    unknown("exponent", "1e3", "floating constant");
    unknown("hexadecimal floating", "0x1p3", "floating constant");
    value("character", "'a'", "97", "int");
    value("character escape", "'\\n'", "10", "int");
    value("character octal", "'\\0'", "0", "int");
    // A character constant has type int, but its value passes through char, which is signed on
    // this target: the byte 0xff becomes -1, not 255.
    value("character of a signed char", "'\\xff'", "-1", "int");
    unknown("multi-character", "'ab'", "more than one character");
    unknown("wide character", "L'a'", "prefix");
    unknown("string", "\"abc\"", "string literal");

    // Operators, promotions and the usual arithmetic conversions.
    value("negative", "-1", "-1", "int");
    // C has no negative literals: the minus applies to 2147483648, which is already long long, so
    // the result is long long although -2147483648 would fit an int. The row for int's smallest
    // value shows the form that stays int.
    value("negated beyond int", "-2147483648", "-2147483648", "long long");
    // Unsigned negation wraps modulo 2 to the power 32: 4294967296 - 2147483648 is 2147483648
    // again, with no overflow to report.
    value("negated unsigned", "-0x80000000", "2147483648", "unsigned int");
    value("int's smallest", "-2147483647 - 1", "-2147483648", "int");
    value("complement", "~0", "-1", "int");
    value("unsigned complement", "~0u", "4294967295", "unsigned int");
    value("not", "!5", "0", "int");
    value("precedence", "1 + 2 * 3 - 4 / 2", "5", "int");
    value("parentheses", "(1 + 2) * 3", "9", "int");
    // The exact quotient is -3.5, which C cuts towards zero to -3. The remainder in the next row
    // follows from it: -7 - (-3 * 2) is -1, so it takes the sign of the dividend.
    value("division truncates", "-7 / 2", "-3", "int");
    value("remainder's sign", "-7 % 2", "-1", "int");
    value("shift and or", "1 << 4 | 1", "17", "int");
    value("unsigned shift", "0x80000000 >> 31", "1", "unsigned int");
    value("arithmetic shift", "-8 >> 1", "-4", "int");
    value("comparison", "1 < 2", "1", "int");
    // The int operand converts to unsigned int first, so -1 becomes 4294967295 and is not less
    // than 0. The comparison itself has type int whatever its operands are.
    value("int against unsigned", "-1 < 0u", "0", "int");
    // A 32-bit long cannot hold every unsigned int, so both operands become unsigned long and -1L
    // turns into 4294967295. In the next row long long can hold them all, the comparison stays
    // signed, and the answer is 1.
    value("long against unsigned int", "-1L < 0u", "0", "int");
    value("long long against unsigned int", "-1LL < 0u", "1", "int");
    value("long plus unsigned int", "1L + 1u", "2", "unsigned long");
    value("long long plus unsigned long", "1LL + 1ul", "2", "long long");
    // The type comes from both branches, though only one is evaluated: int 2 and unsigned 3u meet
    // in unsigned int, so the chosen 2 is unsigned.
    value("conditional's common type", "1 ? 2 : 3u", "2", "unsigned int");
    value("conditional's long", "0 ? 1 : -1L", "-1", "long");
    // The right side is parsed but must not be evaluated, or its division by zero would make the
    // whole expression unknown. The row "and evaluates" is the counterpart, where the left side is
    // true and the division counts.
    value("and skips", "0 && 1 / 0", "0", "int");
    value("or skips", "1 || 1 / 0", "1", "int");
    value("conditional skips", "0 ? 1 / 0 : 2", "2", "int");
    // C bars the comma operator from a constant expression except in a part that is not evaluated,
    // so the comma in the skipped branch does no harm here, while the row "comma" below is
    // unknown.
    value("skipped comma", "0 ? (1, 2) : 3", "3", "int");
    unknown("division by zero", "1 / 0", "divides by zero");
    unknown("remainder by zero", "1 % 0", "divides by zero");
    unknown("and evaluates", "1 && 1 / 0", "divides by zero");
    // Signed overflow is undefined in C, so the model gives a reason rather than a wrapped value;
    // unsigned arithmetic wraps and stays known.
    unknown("int overflow", "2147483647 + 1", "overflows int");
    unknown("negated smallest", "-(-2147483647 - 1)", "overflows int");
    // The only quotient that can overflow: -2147483648 / -1 would be 2147483648, one more than
    // int's largest.
    unknown("smallest by minus one", "(-2147483647 - 1) / -1", "overflows int");
    unknown("long long overflow", "9223372036854775807 * 2", "overflows long long");
    // The result would be 2147483648, which int cannot hold. With 1u, in the next row, the same
    // bit is an ordinary value bit and the shift is known.
    unknown("shift into the sign", "1 << 31", "overflows int");
    value("unsigned shift into the top bit", "1u << 31", "2147483648", "unsigned int");
    // The limit is the width of the promoted left operand, 32 for int; the count's type has no
    // say. With 1LL the width is 64, so the same count is fine in the next row.
    unknown("shift by the width", "1 << 32", "not less than its width");
    value("long long shift", "1LL << 32", "4294967296", "long long");
    unknown("shift by a negative count", "1 << -1", "negative count");
    unknown("shift of a negative value", "-1 << 1", "negative value left");
    unknown("comma", "(1, 2)", "comma operator");
    unknown("sizeof", "sizeof(int)", "sizeof");
    // A complete expression followed by more tokens must not be taken for its first part: "1 2" is
    // not 1.
    unknown("trailing tokens", "1 2", "unexpected \"2\"");
    unknown("ends early", "(1 +", "ends early");

    // Casts convert as gcc does and keep their type.
    value("to unsigned char", "(unsigned char)300", "44", "unsigned char");
    value("to signed char", "(signed char)200", "-56", "signed char");
    value("to char", "(char)200", "-56", "char");
    // The low 16 bits of 0x18000 are 0x8000, which a signed short reads as -32768.
    value("to short", "(short)0x18000", "-32768", "short");
    value("to unsigned short", "(unsigned short)-1", "65535", "unsigned short");
    // _Bool does not cut bits as the other types do: any value but zero becomes 1.
    value("to _Bool", "(_Bool)5", "1", "_Bool");
    value("to unsigned", "(unsigned)-1", "4294967295", "unsigned int");
    value("to long from unsigned", "(long)0xFFFFFFFF", "-1", "long");
    value("to int from unsigned", "(int)0x80000000", "-2147483648", "int");
    value("to unsigned long int", "(unsigned long int)1", "1", "unsigned long");
    value("to long long", "(long long)-1", "-1", "long long");
    value("to MSVC's __int64", "(unsigned __int64)-1", "18446744073709551615",
          "unsigned long long");
    // The cast gives unsigned char, but the addition promotes it to int, so the cast's type does
    // not survive arithmetic.
    value("promoted after a cast", "(unsigned char)1 + 1", "2", "int");
    // The literal is unsigned long 2147500037; a 32-bit long keeps the bits and reads them as
    // 2147500037 - 4294967296, which is -2147467259.
    value("HRESULT", "(HRESULT)0x80004005L", "-2147467259", "long");
    value("NTSTATUS", "((NTSTATUS)0xC000009EL)", "-1073741666", "long");
    value("ULONG", "(ULONG)-1", "4294967295", "unsigned long");
    // The cast names UINT, as ExpressionHeader declares DWORD as a struct and so DWORD is no
    // integer type in this model; a qualifier before the type is to be ignored.
    value("const DWORD", "(const UINT)1", "1", "unsigned int");
    // A 16-bit type keeps 0x2345 of 0x12345, which is 9029.
    value("WORD", "(WORD)0x12345", "9029", "unsigned short");
    value("BYTE", "(BYTE)-1", "255", "unsigned char");
    value("krb5_error_code", "(krb5_error_code)-1", "-1", "int");
    value("errcode_t", "(errcode_t)1", "1", "long");
    value("int64_t", "(int64_t)1", "1", "long long");
    value("uint32_t", "(uint32_t)-1", "4294967295", "unsigned int");
    // The name is known only through the typedef line in ExpressionHeader, so this row fails if
    // the model stops reading typedefs from the header's text.
    value("the header's typedef", "(MY_CODE)0x12345", "9029", "unsigned short");
    // The typedef's own text holds __LONG32, a name of the target, which has to be resolved before
    // the declaration can be read as long.
    value("the header's typedef through a macro", "(MY_LONG)0xFFFFFFFF", "-1", "long");
    // The header's declaration wins over the Windows type of the same name: falling back to an
    // unsigned long here would give a value for a cast that this header does not allow.
    unknown("the header's typedef of a struct", "(DWORD)1", "it uses DWORD");
    unknown("to a pointer", "(void *)0", "not an integer type");
    unknown("to float", "(float)1", "not an integer type");
    unknown("to no type", "(long char)1", "not an integer type");

    // Macros, the header's and the target's.
    value("the target's __MSABI_LONG", "__MSABI_LONG(2)", "2", "long");
    value("the target's _WIN32", "_WIN32", "1", "int");
    value("object-like", "WSAEINTR", "10004", "int");
    value("object-like in parentheses", "(WSABASEERR + 4)", "10004", "int");
    // Neither RC_INVOKED nor __WIDL__ is defined, so the #else definition with the cast is in
    // force. Had the first definition been taken, the result would be 2147500037 of type unsigned
    // long.
    value("HRESULT typedef", "_HRESULT_TYPEDEF_(0x80004005L)", "-2147467259", "long");
    // As 5 is greater than 0 the last branch counts: 5 | (7 << 16) | 0x80000000 is 0x80070005, or
    // 2147942405, and the cast to a 32-bit long subtracts 4294967296 to give -2147024891.
    value("HRESULT_FROM_WIN32", "HRESULT_FROM_WIN32(5)", "-2147024891", "long");
    value("HRESULT_FROM_WIN32 of zero", "HRESULT_FROM_WIN32(0)", "0", "long");
    // The same bits as HRESULT_FROM_WIN32(5), put together from a severity bit, the facility and
    // the code. The cast of sev to an unsigned type matters: a plain 1 << 31 overflows int.
    value("MAKE_HRESULT", "MAKE_HRESULT(1, FACILITY_WIN32, 5)", "-2147024891", "long");
    value("pasting", "CAT(0x, 10)", "16", "int");
    value("pasting a suffix", "CAT(1, u)", "1", "unsigned int");
    // Pasting has to give one valid token, and "1+" is two.
    unknown("pasting no token", "CAT(1, +)", "does not give one token");
    unknown("stringizing", "STR(1)", "string literal");
    // SELF becomes (SELF + 1), and the inner SELF is not replaced again. It is left as a name
    // without a value, so the expansion ends and the expression is unknown.
    unknown("referring to itself", "SELF", "SELF inside its own replacement");
    unknown("referring to itself through another", "PING", "PING inside its own replacement");
    // gcc gives 2*9*g: g is disabled when its own replacement's f calls for
    // arguments.
    unknown("the replacement taking the rest", "f(2)(9)",
            "g, a function-like macro, without arguments");
    // An argument is expanded on its own before it is put into the replacement, so the inner calls
    // of ID are not yet inside ID's replacement and are not blocked as SELF is.
    value("a call in an argument", "ID(ID(ID(3)))", "3", "int");
    value("variadic", "SUM(1, 2)", "3", "int");
    // Without a variadic argument the replacement reads (1 + + 0), where the second plus is a
    // unary sign, so the sum is still 1.
    value("variadic left out", "SUM(1)", "1", "int");
    // The ## before __VA_ARGS__ drops the comma when no variadic argument is given. If the comma
    // stayed, ID would be called with two arguments and the result would be unknown.
    value("gcc's comma before no variadic argument", "COMMA_ARGS(7)", "7", "int");
    unknown("a function-like macro alone", "ID", "ID, a function-like macro, without arguments");
    unknown("a call without its parenthesis", "ID(1", "ID( has no closing parenthesis");
    unknown("too many arguments", "ID(1, 2)", "gives 2 arguments where it takes 1");
    unknown("undefined name", "NOT_DEFINED + 1",
            "it uses NOT_DEFINED, which the header does not define");
    unknown("nothing", " /* only a comment */ ", "no expression");
}

void TestCHeaderModel::expressions()
{
    QFETCH(QString, text);
    QFETCH(bool, known);
    QFETCH(QString, value);
    QFETCH(QString, type);
    // One model serves all the rows. Evaluating must leave nothing behind in it, or a row's
    // outcome would depend on the rows run before.
    static const CHeaderModel model = modelOf(ExpressionHeader);
    const CMeaning meaning = model.evaluate(text);
    QVERIFY2(meaning.known == known, qPrintable(meaning.reason));
    if (known) {
        QCOMPARE(meaning.value.decimalText(), value);
        QCOMPARE(meaning.value.typeName(), type);
    } else {
        QVERIFY2(meaning.reason.contains(value), qPrintable(meaning.reason));
    }
    // This holds for unknown rows as well: the one #if in ExpressionHeader can be evaluated, so
    // nothing in it is in doubt. Unknown means that there is no value, uncertain that a condition
    // could not be decided.
    QVERIFY(meaning.certain);
}

// The define at line of header: known with its value in decimal, or not
// with a part of the reason; whether it is active and certain.
void TestCHeaderModel::defines_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("certain");

    // The defaults suit a define outside any doubtful or left-out group; rows name active and
    // certain only where one of them is false or the contrast matters.
    const auto row = [](const char* name, const char* header, int line, bool known,
                        const char* value, bool active = true, bool certain = true) {
        QTest::newRow(name) << QByteArray(header) << line << known << QString::fromLatin1(value)
                            << active << certain;
    };
    // A define that spans lines is found from any of them, so this row and the next ask for the
    // same define at its first and at its second line.
    row("continued line", "#define A (1 + \\\n 2)\n", 1, true, "3");
    row("continuation line", "#define A (1 + \\\n 2)\n", 2, true, "3");
    row("CR LF", "#define A (1 + \\\r\n 2)\r\n", 1, true, "3");
    row("block comment across lines", "#define A 1 /* one\n two */ + 2\n#define B A\n", 3, true,
        "3");
    row("line comment", "#define A 5 // five + 1\n", 1, true, "5");
    row("comment marks in a character", "#define A '/' /* slash */\n", 1, true, "47");
    row("comment in a string", "#define S \"/*\"\n#define A 1 /* */\n", 2, true, "1");
    row("continued comment", "// comment \\\n#define A 1\n#define B 2\n", 2, false, "no #define");
    row("own body, others at the end", "#define B 1\n#define A (B + 1)\n#undef B\n#define B 10\n",
        2, true, "11");
    row("own body though redefined", "#define B 1\n#define A (B + 1)\n#undef B\n#define B 10\n", 1,
        true, "1");
    row("undefined at the end", "#define B 1\n#define A B\n#undef B\n", 2, false,
        "it uses B, which the header does not define");
    row("itself undefined at the end", "#define IN 1\n#undef IN\n", 1, true, "1");
    // A define in a left-out group still gets its value; only active tells that the compiler would
    // not see it.
    row("#if 0", "#if 0\n#define A 1\n#else\n#define A 2\n#endif\n", 2, true, "1", false);
    row("#else of #if 0", "#if 0\n#define A 1\n#else\n#define A 2\n#endif\n", 4, true, "2");
    row("#ifdef", "#define X\n#ifdef X\n#define A 1\n#endif\n", 3, true, "1");
    row("#ifndef", "#define X\n#ifndef X\n#define A 1\n#endif\n", 3, true, "1", false);
    row("defined", "#if defined(_WIN32) && !defined RC_INVOKED\n#define A 1\n#endif\n", 2, true,
        "1");
    row("#elif kept",
        "#define V 2\n#if V == 1\n#define A 1\n#elif V == 2\n#define A 2\n#elif V == 2\n"
        "#define A 3\n#else\n#define A 4\n#endif\n",
        5, true, "2");
    row("#elif after a kept one",
        "#define V 2\n#if V == 1\n#define A 1\n#elif V == 2\n#define A 2\n#elif V == 2\n"
        "#define A 3\n#else\n#define A 4\n#endif\n",
        7, true, "3", false);
    row("#else after a kept one",
        "#define V 2\n#if V == 1\n#define A 1\n#elif V == 2\n#define A 2\n#else\n#define A 4\n"
        "#endif\n",
        7, true, "4", false);
    row("unknown names in #if are 0",
        "#if UNDEFINED_THING\n#define A 1\n#else\n#define A 2\n"
        "#endif\n",
        4, true, "2");
    // The preprocessor computes in 64 bits whatever the target's int is, so 1 << 40 is fine here,
    // although evaluate() refuses a count of 32 or more for an int.
    row("#if in 64 bits", "#if 0xFFFFFFFF > 0 && -1 < 0 && (1 << 40) > 0\n#define A 1\n#endif\n", 2,
        true, "1");
    row("nested in a left-out group", "#if 0\n#if 1\n#define A 1\n#endif\n#endif\n", 3, true, "1",
        false);
    // The target's macros are ordinary ones that the header may undefine; the #ifdef must see the
    // state after the #undef.
    row("the target's macro undefined", "#undef _WIN32\n#ifdef _WIN32\n#define A 1\n#endif\n", 3,
        true, "1", false);
    row("#include, #pragma, #error pass",
        "#include <none.h>\n#pragma once\n#error no\n"
        "#define A 1\n",
        4, true, "1");
    // A condition the model cannot evaluate keeps its group, uncertain.
    const char* const unevaluable = "#if __has_include(<x.h>)\n#define A 1\n#else\n#define A 2\n"
                                    "#endif\n#define B A\n#define C 3\n#ifdef A\n#define D 4\n"
                                    "#endif\n";
    // Exactly one of the two groups is kept, so that A has a definition for later lines, but
    // neither choice is certain. Hence the #else row below is both inactive and uncertain.
    row("unevaluable condition", unevaluable, 2, true, "1", true, false);
    row("#else of an unevaluable condition", unevaluable, 4, true, "2", false, false);
    // Doubt travels with the name: B stands outside the group, but its value rests on A. C, in the
    // next row, uses nothing doubtful and is certain again.
    row("using an uncertain name", unevaluable, 6, true, "1", true, false);
    row("after an unevaluable group", unevaluable, 7, true, "3", true, true);
    // Even a mere test for a doubtful name passes the doubt on: whether A is defined follows from
    // the undecided condition, so all inside the #ifdef is uncertain.
    row("testing an uncertain name", unevaluable, 9, true, "4", true, false);
    row("division by zero in #if", "#if 1 / 0\n#define A 1\n#endif\n", 2, true, "1", true, false);
    row("typedef", "typedef unsigned short MY_CODE;\n#define A ((MY_CODE)0x12345)\n", 2, true,
        "9029");
    row("Latin-1 character", "#define A '\xe9'\n", 1, false, "beyond ASCII");
    row("empty", "#define EMPTY\n", 1, false, "empty");
    row("function-like", "#define F(x) (x)\n", 1, false, "function-like");
    // A ## needs a token on both sides, so this define breaks C's rules by itself and is refused
    // before any use.
    row("refused", "#define A ## 1\n", 1, false, "## stands at an end");
    row("no define", "int a;\n", 1, false, "no #define");
    row("beyond the last line", "#define A 1\n", 2, false, "no #define");
}

void TestCHeaderModel::defines()
{
    QFETCH(QByteArray, header);
    QFETCH(int, line);
    QFETCH(bool, known);
    QFETCH(QString, value);
    QFETCH(bool, active);
    QFETCH(bool, certain);
    const CMeaning meaning = modelOf(header).defineAt(line);
    QVERIFY2(meaning.known == known, qPrintable(meaning.reason));
    if (known)
        QCOMPARE(meaning.value.decimalText(), value);
    else
        QVERIFY2(meaning.reason.contains(value), qPrintable(meaning.reason));
    // Both flags are compared for unknown rows too. A line without a define is expected to report
    // active and certain, which is what the row defaults say.
    QCOMPARE(meaning.active, active);
    QCOMPARE(meaning.certain, certain);
}

void TestCHeaderModel::objectDefinesAndMacros()
{
    const CHeaderModel model = modelOf("#define A 1\n"
                                       "#define F(x) x\n"
                                       "#if 0\n"
                                       "#define B  2 /* two */\n"
                                       "#endif\n"
                                       "#define C \\\n"
                                       "  (3 +\t4)\n"
                                       "#undef A\n");
    // The list keeps the header's order and leaves out the function-like F. It includes A, though
    // undefined later, and B, though inactive. Bodies come without comments and with each run of
    // blanks as one space, so the tab in C's body reads as a space.
    QStringList listed;
    for (const CDefine& define : model.objectDefines())
        listed << QStringLiteral("%1-%2 %3 [%4]%5")
                      .arg(define.line)
                      .arg(define.lastLine)
                      .arg(define.symbol, define.body,
                           define.active ? QString() : QStringLiteral(" inactive"));
    QCOMPARE(listed, QStringList({QStringLiteral("1-1 A [1]"), QStringLiteral("4-4 B [2] inactive"),
                                  QStringLiteral("6-7 C [(3 + 4)]")}));
    // isDefined() answers for the end of the header, unlike the list above: A was undefined on the
    // last line, and B was never defined as its group was left out.
    QVERIFY(!model.isDefined(QStringLiteral("A")));
    QVERIFY(!model.isDefined(QStringLiteral("B")));
    QVERIFY(model.isDefined(QStringLiteral("C")));
    QVERIFY(model.isDefined(QStringLiteral("F")));
    QVERIFY(model.isDefined(QStringLiteral("_WIN32")));
    QVERIFY(model.isDefined(QStringLiteral("__MSABI_LONG")));
}

// The value's spellings; a literal spelled must read back as the value.
void TestCHeaderModel::spellings_data()
{
    // plainHexKeeps says whether the bare form 0x and eight digits, without a suffix, would still
    // have the value and the signedness. An empty literal or hexadecimal means that the value has
    // no spelling as a single literal.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("hexadecimal");
    QTest::addColumn<bool>("plainHexKeeps");
    QTest::newRow("int") << "5"
                         << "5"
                         << "5"
                         << "0x00000005" << true;
    QTest::newRow("int's largest") << "0x7FFFFFFF"
                                   << "2147483647"
                                   << "2147483647"
                                   << "0x7FFFFFFF" << true;
    QTest::newRow("unsigned int") << "0x80004005"
                                  << "2147500037"
                                  << "2147500037U"
                                  << "0x80004005U" << true;
    // 0x00000005 without its U reads back as a signed int: the value survives but the signedness
    // does not, so a suffix is needed. For 0x80004005 above, the size alone already makes the
    // literal unsigned.
    QTest::newRow("small unsigned int") << "5u"
                                        << "5"
                                        << "5U"
                                        << "0x00000005U" << false;
    QTest::newRow("long") << "2147483647L"
                          << "2147483647"
                          << "2147483647L"
                          << "0x7FFFFFFFL" << true;
    // The plain form reads back as unsigned int rather than unsigned long. It still counts as
    // kept, since only value and signedness are asked for, not the exact type.
    QTest::newRow("unsigned long") << "0x80004005L"
                                   << "2147500037"
                                   << "2147500037UL"
                                   << "0x80004005UL" << true;
    // A negative value has no literal, as the minus is an operator. Its bits as plain hexadecimal,
    // 0x80004005, would read back as the positive 2147500037.
    QTest::newRow("negative long") << "((HRESULT)0x80004005L)"
                                   << "-2147467259"
                                   << ""
                                   << "" << false;
    QTest::newRow("long long") << "5LL"
                               << "5"
                               << "5LL"
                               << "0x0000000000000005LL" << false;
    QTest::newRow("unsigned long long") << "0xFFFFFFFFFFFFFFFF"
                                        << "18446744073709551615"
                                        << "18446744073709551615ULL"
                                        << "0xFFFFFFFFFFFFFFFFULL" << false;
    // No literal has type short, so both spellings are empty, yet the plain form keeps the value 5
    // and stays signed. The unsigned short in the next row loses its signedness to int.
    QTest::newRow("short") << "(short)5"
                           << "5"
                           << ""
                           << "" << true;
    QTest::newRow("unsigned short") << "(WORD)5"
                                    << "5"
                                    << ""
                                    << "" << false;
}

void TestCHeaderModel::spellings()
{
    QFETCH(QString, text);
    QFETCH(QString, decimal);
    QFETCH(QString, literal);
    QFETCH(QString, hexadecimal);
    QFETCH(bool, plainHexKeeps);
    // An empty header leaves only the target's own names, which is where HRESULT and WORD in the
    // rows come from.
    const CHeaderModel model = modelOf(QByteArray());
    const CMeaning meaning = model.evaluate(text);
    QVERIFY2(meaning.known, qPrintable(meaning.reason));
    const CInteger value = meaning.value;
    QCOMPARE(value.decimalText(), decimal);
    QCOMPARE(value.literalText(false), literal);
    QCOMPARE(value.literalText(true), hexadecimal);
    QCOMPARE(plainHexLiteralKeeps(value), plainHexKeeps);
    for (const QString& spelled : {literal, hexadecimal}) {
        if (spelled.isEmpty())
            continue;
        const CMeaning again = model.evaluate(spelled);
        QVERIFY2(again.known && again.value == value, qPrintable(spelled));
    }
    // The plain literal of the low 32 bits reads back with the same value
    // and signedness exactly where it is said to keep them; for a 64-bit
    // type it never does, its type being one of 32 bits.
    if (value.width() > 32)
        return;
    // The low 32 bits are printed with exactly eight digits, so a negative value appears as its
    // two's complement bits; this checks the answer of plainHexLiteralKeeps() against what the
    // model itself reads.
    const CMeaning plain = model.evaluate(
        QStringLiteral("0x%1").arg(value.bits & 0xFFFFFFFFu, 8, 16, QLatin1Char('0')));
    QCOMPARE(plain.value.decimalText() == decimal && plain.value.isSigned() == value.isSigned(),
             plainHexKeeps);
}

// Hostile headers cost bounded work, stack and memory: evaluated on a
// thread whose stack one call per nesting level would overflow many times.
void TestCHeaderModel::boundedWork_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("expected");

    // Each A names the next one twice, so A0 would expand to 2 to the power 40 ones, about a
    // million million, from 41 short lines. The expansion has to be stopped by its size, as its
    // depth is only 40.
    QByteArray bomb;
    for (int i = 0; i < 40; ++i)
        bomb += "#define A" + QByteArray::number(i) + " (A" + QByteArray::number(i + 1) + " + A" +
                QByteArray::number(i + 1) + ")\n";
    bomb += "#define A40 1\n";
    QTest::newRow("macro bomb") << bomb << 1 << false << "too large to evaluate";
    QByteArray manyUses = bomb;
    for (int i = 0; i < 3000; ++i)
        manyUses += "#define USE" + QByteArray::number(i) + " A0\n";
    QTest::newRow("a bomb used by many defines")
        << manyUses << 3041 << false << "the header's macros together expand beyond";
    // A40 is the bomb's own last line and needs no expansion. The defines that are too costly must
    // not take the answer from those that are cheap.
    QTest::newRow("a plain define after a bomb") << manyUses << 41 << true << "1";

    // Each step replaces one name by one name, so the size stays small while the depth reaches
    // 20000. The value must be found, which rules out one level of recursion for each name.
    QByteArray chain;
    for (int i = 0; i < 20000; ++i)
        chain += "#define N" + QByteArray::number(i) + " N" + QByteArray::number(i + 1) + "\n";
    chain += "#define N20000 1\n";
    QTest::newRow("a long chain of names") << chain << 1 << true << "1";

    // Gives a header of one define whose body has depth copies of open, then middle, then depth
    // copies of close, all on a single line.
    const auto wrapped = [](const QByteArray& open, const QByteArray& middle,
                            const QByteArray& close, int depth) {
        return "#define A " + open.repeated(depth) + middle + close.repeated(depth) + "\n";
    };
    QTest::newRow("deep parentheses")
        << wrapped("(", "1", ")", 100000) << 1 << false << "nested too deeply";
    // The blank after each minus keeps the signs apart; without it pairs of them would be read as
    // the token "--".
    QTest::newRow("deep signs") << wrapped("- ", "1", "", 100000) << 1 << false
                                << "nested too deeply";
    QTest::newRow("deep casts") << wrapped("(int)", "1", "", 100000) << 1 << false
                                << "nested too deeply";
    QTest::newRow("deep conditionals")
        << wrapped("1 ? ", "1", " : 1", 100000) << 1 << false << "nested too deeply";
    // A thousand nested calls meet the limit on nesting. The next row, a hundred times deeper, has
    // to be turned away for its size, so the two rows cover two different limits.
    QTest::newRow("deep calls") << "#define F(x) x\n" + wrapped("F(", "1", ")", 1000) << 2 << false
                                << "nest too deeply";
    QTest::newRow("deeper calls") << "#define F(x) x\n" + wrapped("F(", "1", ")", 100000) << 2
                                  << false << "too large to evaluate";
    // Each level doubles a token's characters, not the tokens.
    QTest::newRow("pasting what pasting made")
        << "#define D(x) x ## x\n#define E(x) D(x)\n" + wrapped("E(", "a", ")", 40) << 3 << false
        << "too large to evaluate";
    // T expands its argument before S makes a string of it. Each further string has to escape the
    // quotes and backslashes of the one inside, so its length roughly doubles at every one of the
    // 40 levels.
    QTest::newRow("strings of strings")
        << "#define S(x) #x\n#define T(x) S(x)\n" + wrapped("T(", "\\", ")", 40) << 3 << false
        << "too large to evaluate";
    QTest::newRow("deep groups") << QByteArray("#if 1\n").repeated(100000) + "#define A 1\n" +
                                        QByteArray("#endif\n").repeated(100000)
                                 << 100001 << true << "1";
    // The terms of a sum stand side by side, so its length must not count as nesting: 200000 ones
    // and the last one give 200001. The row below, two and a half times as long, is where the size
    // limit applies.
    QTest::newRow("a long sum") << "#define A " + QByteArray("1+").repeated(200000) + "1\n"
                                << 1 << true << "200001";
    QTest::newRow("a million-character line")
        << "#define A " + QByteArray("1+").repeated(500000) + "1\n"
        << 1 << false << "too large to evaluate";
}

void TestCHeaderModel::boundedWork()
{
    QFETCH(QByteArray, header);
    QFETCH(int, line);
    QFETCH(bool, known);
    QFETCH(QString, expected);
    CMeaning meaning;
    // A reason that no row expects: if the thread never ran its function, a row awaiting an
    // unknown would fail on this text.
    meaning.reason = QStringLiteral("not run");
    // The function works on this method's locals by reference, so meaning may be read only after
    // wait() has returned. The model is built on the thread as well, so that reading the header is
    // held to the small stack too, not just the evaluation.
    QThread* thread = QThread::create([&] { meaning = modelOf(header).defineAt(line); });
    // The size takes effect only if set before start(). One megabyte over 100000 levels leaves
    // about ten bytes for each, far less than a call needs.
    thread->setStackSize(1024 * 1024);
    thread->start();
    // Five minutes is a bound against work without end, not a measure of speed. Waiting also has
    // to come before the delete, as a QThread must not be destroyed while it runs.
    QVERIFY(thread->wait(300000));
    delete thread;
    QVERIFY2(meaning.known == known, qPrintable(meaning.reason));
    if (known)
        QCOMPARE(meaning.value.decimalText(), expected);
    else
        QVERIFY2(meaning.reason.contains(expected), qPrintable(meaning.reason));
}

// For every active object-like define of a real header: whether gcc takes it
// as an integer constant expression, and for those the model knows, the value
// and type gcc gives it (printed through _Generic by a 32-bit program). The
// model must know what gcc takes, but for the exceptions named here with
// their reasons, and give what gcc gives.
void TestCHeaderModel::compilerAgrees_data()
{
    // The exceptions are names of defines that gcc takes as integer constants and the model does
    // not know. They must stand in the order of the header, because compilerAgrees() compares the
    // lists as they are.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("exceptions");
    const QString mingw = QStringLiteral("/usr/share/mingw-w64/include/");
    QTest::newRow("errno-base.h") << "/usr/include/asm-generic/errno-base.h"
                                  << "linux-libc-dev" << QStringList();
    // EWOULDBLOCK is EAGAIN, of errno-base.h, which errno.h includes: gcc
    // does not know it either in the header read alone.
    QTest::newRow("errno.h") << "/usr/include/asm-generic/errno.h"
                             << "linux-libc-dev" << QStringList();
    QTest::newRow("ext2_err.h") << "/usr/include/ext2fs/ext2_err.h"
                                << "libext2fs-dev" << QStringList();
    // INT_MAX and UINT_MAX come from <limits.h>, which krb5.h includes and
    // the prelude gives gcc.
    QTest::newRow("krb5.h") << "/usr/include/krb5/krb5.h"
                            << "libkrb5-dev"
                            << QStringList{"VALID_INT_BITS", "VALID_UINT_BITS",
                                           "SALT_TYPE_AFS_LENGTH", "SALT_TYPE_NO_LENGTH"};
    QTest::newRow("com_err.h") << "/usr/include/et/com_err.h"
                               << "comerr-dev" << QStringList();
    QTest::newRow("bugcodes.h") << mingw + "bugcodes.h"
                                << "mingw-w64-common" << QStringList();
    QTest::newRow("ntstatus.h") << mingw + "ntstatus.h"
                                << "mingw-w64-common" << QStringList();
    QTest::newRow("winerror.h") << mingw + "winerror.h"
                                << "mingw-w64-common" << QStringList();
}

void TestCHeaderModel::compilerAgrees()
{
    QFETCH(QString, path);
    QFETCH(QString, package);
    QFETCH(QStringList, exceptions);
    // With this variable set, a missing gcc or header fails the test instead of skipping it, so
    // that a machine meant to run the comparison cannot pass without it.
    const bool required = qEnvironmentVariableIsSet("OXERR_REQUIRE_C_ORACLE");
    static const QString gcc = OxErrTest::gccPath();
    static const QString missing = OxErrTest::gccMissing();
    // Holds the first reason not to run, and is empty if there is none. The header is opened only
    // when gcc is there, so the message names one missing thing at a time.
    QString absent = missing;
    QFile file(path);
    if (absent.isEmpty() && !file.open(QIODevice::ReadOnly))
        absent = QStringLiteral("%1 is not installed (Debian: %2)").arg(path, package);
    if (!absent.isEmpty()) {
        if (required)
            QFAIL(qPrintable(absent));
        QSKIP(qPrintable(absent));
    }
    const QByteArray content = file.readAll();
    const CHeaderModel model(headerLines(content));

    // What gcc sees of a define: its name, where the model's define at the
    // line is the one in force at the end; else its body, as the model reads
    // it at its own line.
    QVector<CDefine> defines;
    // gcc does not see defines in left-out groups, so only active ones can be compared. From here
    // on, a define's index in this list is its identity: it names its probe and tags its line of
    // output.
    for (const CDefine& define : model.objectDefines()) {
        if (define.active)
            defines.append(define);
    }
    // A later insert replaces an earlier one, so each name ends with the index of its last active
    // define.
    QHash<QString, int> lastDefine;
    for (int i = 0; i < defines.size(); ++i)
        lastDefine.insert(defines.at(i).symbol, i);
    QByteArray bodies;
    QStringList expressions;
    // With "#define B 1", "#undef B", "#define B 10", the last define is reached by its name as
    // (B), while the first gets a macro of its own, OXERR_BODY_0, with the body 1. The parentheses
    // make a cast in front apply to the whole body and not to its first operand.
    for (int i = 0; i < defines.size(); ++i) {
        const CDefine& define = defines.at(i);
        if (lastDefine.value(define.symbol) == i && model.isDefined(define.symbol)) {
            expressions << QStringLiteral("(%1)").arg(define.symbol);
        } else {
            bodies +=
                QStringLiteral("#define OXERR_BODY_%1 %2\n").arg(i).arg(define.body).toLatin1();
            expressions << QStringLiteral("(OXERR_BODY_%1)").arg(i);
        }
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(OxErrTest::writeOracleFile(dir.filePath(QStringLiteral("header.h")),
                                       OxErrTest::withoutIncludes(content)));
    // The added bodies come after the header's #include, so names inside them are replaced as they
    // stand at the end of the header, which is the rule the model follows.
    const QByteArray prelude = QString::fromLatin1(OraclePrelude)
                                   .arg(cTargetPrelude().join(QLatin1Char('\n')))
                                   .toLatin1() +
                               bodies;
    // Without macro expansion tracking gcc places an error at the line that uses a macro instead
    // of inside the macro's definition in header.h. errorLines() depends on that, as it counts
    // errors in constants.c only.
    const QStringList flags = {QStringLiteral("-m32"), QStringLiteral("-std=c11"),
                               QStringLiteral("-ftrack-macro-expansion=0"),
                               QStringLiteral("-I") + dir.path()};

    // Which of them gcc takes as integer constant expressions: an enumerator
    // each, one a line, the lines gcc reports errors on those it refuses.
    const QString constants = dir.filePath(QStringLiteral("constants.c"));
    QByteArray probes = prelude;
    // The prelude and every added body end with a newline, so the first probe is on the line after
    // the last of them, and probe i on firstProbeLine + i. Each probe has to stay on one line for
    // this to hold.
    const int firstProbeLine = probes.count('\n') + 1;
    for (int i = 0; i < defines.size(); ++i)
        probes += QStringLiteral("enum { OXERR_PROBE_%1 = %2 };\n")
                      .arg(i)
                      .arg(expressions.at(i))
                      .toLatin1();
    QVERIFY(OxErrTest::writeOracleFile(constants, probes));
    // The exit code is not checked, as refused probes make gcc fail in the normal course; only its
    // having run matters here.
    const OxErrTest::CProcessOutcome checked = OxErrTest::runForOracle(
        gcc, flags + QStringList{QStringLiteral("-fsyntax-only"), constants});
    QVERIFY2(checked.ran, qPrintable(checked.output));
    const QSet<int> refused = errorLines(checked.output, constants);
    // An error before the first probe lies in the prelude or the added bodies. The verdicts on the
    // probes after it would then not be reliable, so the test stops.
    for (const int line : refused)
        QVERIFY2(line >= firstProbeLine, qPrintable(checked.output));

    QStringList knownButRefused;
    QStringList unknownButConstant;
    QVector<int> compared;
    int unknown = 0;
    // There are four outcomes: known but refused is an error at once, unknown but constant must be
    // a named exception, known and constant goes on to the comparison of values, and unknown and
    // refused is agreement that is only counted.
    for (int i = 0; i < defines.size(); ++i) {
        const CDefine& define = defines.at(i);
        const CMeaning meaning = model.defineAt(define.line);
        const bool constant = !refused.contains(firstProbeLine + i);
        if (!meaning.known)
            ++unknown;
        if (meaning.known && !constant)
            knownButRefused << define.symbol;
        else if (!meaning.known && constant)
            unknownButConstant << QStringLiteral("%1 (%2)").arg(define.symbol, meaning.reason);
        else if (meaning.known)
            compared.append(i);
    }
    QVERIFY2(knownButRefused.isEmpty(), qPrintable(knownButRefused.join(QLatin1String(", "))));
    // An entry reads "NAME (reason)", and a name has no blank, so the part before the first blank
    // is the name.
    QStringList excepted;
    for (const QString& entry : unknownButConstant)
        excepted << entry.section(QLatin1Char(' '), 0, 0);
    // Equality works both ways: a new unknown fails the test, and so does an exception that the
    // model has since learned to evaluate, which keeps the list in the table up to date.
    QVERIFY2(excepted == exceptions,
             qPrintable(QStringLiteral("unknown, but integer constants to gcc: %1; expected: %2")
                            .arg(unknownButConstant.join(QLatin1String("; ")),
                                 exceptions.join(QLatin1String(", ")))));

    // Value and type of each as a 32-bit program prints them.
    QByteArray values = prelude + "int main(void)\n{\n";
    // Only defines that gcc accepted are printed, since a refused one could keep the whole program
    // from compiling. An expression is a name in parentheses, never a body, so no percent sign of
    // a header can get into the format string or into the place markers.
    for (const int i : compared)
        values +=
            QStringLiteral("    printf(\"%1 %s %lld %llu\\n\", OXERR_TYPE(%2), (long long)%2, "
                           "(unsigned long long)%2);\n")
                .arg(i)
                .arg(expressions.at(i))
                .toLatin1();
    values += "    return 0;\n}\n";
    const QString source = dir.filePath(QStringLiteral("values.c"));
    const QString program = dir.filePath(QStringLiteral("values"));
    QVERIFY(OxErrTest::writeOracleFile(source, values));
    // Unlike the probes, this program must compile and link without an error, so here the exit
    // code counts.
    const OxErrTest::CProcessOutcome built =
        OxErrTest::runForOracle(gcc, flags + QStringList{source, QStringLiteral("-o"), program});
    QVERIFY2(built.ran && built.exitCode == 0, qPrintable(built.output));
    const OxErrTest::CProcessOutcome printed = OxErrTest::runForOracle(program, {}, false);
    QVERIFY2(printed.ran && printed.exitCode == 0, qPrintable(printed.output));
    const QStringList lines = printed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A line lost or added would otherwise let a define go uncompared without a sign.
    QCOMPARE(lines.size(), compared.size());
    QStringList differences;
    // The type's name may hold blanks, so it is whatever lies between the index and the two
    // numbers at the end: "12 unsigned int 5 5" gives 12, "unsigned int", 5 and 5.
    static const QRegularExpression line(QStringLiteral("^(\\d+) (.+) (-?\\d+) (\\d+)$"));
    for (const QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const CDefine& define = defines.at(match.captured(1).toInt());
        const CInteger value = model.defineAt(define.line).value;
        // The program prints each value both as signed and as unsigned 64 bits, and the model's
        // type says which to compare. For 0xFFFFFFFFFFFFFFFF the signed column reads -1 and only
        // the unsigned one has the value. If the signedness itself differs, the comparison of type
        // names reports it.
        const QString gccValue = value.isSigned() ? match.captured(3) : match.captured(4);
        if (match.captured(2) != value.typeName() || gccValue != value.decimalText())
            differences << QStringLiteral("%1: gcc %2 %3, model %4 %5")
                               .arg(define.symbol, match.captured(2), gccValue, value.typeName(),
                                    value.decimalText());
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1String("; "))));
    qInfo("%s: %d active object-like defines; %d known, each of gcc's value and type; %d "
          "unknown, %d of them integer constants to gcc (the exceptions named)",
          qPrintable(QFileInfo(path).fileName()), int(defines.size()), int(compared.size()),
          unknown, int(exceptions.size()));
}

// Gives a main function with a QCoreApplication and no need of a display. The moc output is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCHeaderModel)
#include "tst_cheadermodel.moc"
