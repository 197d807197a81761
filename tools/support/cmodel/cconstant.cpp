/*
 * Computes the value and type of an integer constant expression from its tokens, following C's
 * typing rules, and decides which integer type a run of type words names. The evaluator is a
 * recursive descent over one token position: expression, conditional, binary, unary, cast and
 * primary call each other, while literal() and character() make the first typed values. Two kinds
 * of trouble are kept apart. An error is stored once in the evaluator and ends the evaluation; a
 * fault travels with its operand and can still be dropped by an operator that skips that operand.
 */
#include "cconstant.h"

#include <limits>

namespace OxErrTool {
namespace {

using Type = CInteger::Type;

// Parentheses, casts, unary operators and ?: arms open to this depth. C
// asks compilers for 63 levels of parentheses; real headers use a handful.
constexpr int MaxNesting = 100;

// A value on its way through the expression. A fault is what C leaves
// undefined in computing it: it makes the result unknown unless an
// operator skips the operand.
struct Operand
{
    // Usually still computed when there is a fault, as the wrapped result, so that the message can
    // quote it.
    CInteger value;
    // Null means no fault. The text becomes the reason of the evaluation if it reaches the top.
    QString fault;
};

// Conversion rank: signed and unsigned forms share one. literal() adds the number of l's in a
// suffix to the rank of int, so Int, Long and LongLong must stay consecutive.
int rank(Type type)
{
    switch (type) {
    case CInteger::Bool:
        return 0;
    case CInteger::Char:
    case CInteger::SignedChar:
    case CInteger::UnsignedChar:
        return 1;
    case CInteger::Short:
    case CInteger::UnsignedShort:
        return 2;
    case CInteger::Int:
    case CInteger::UnsignedInt:
        return 3;
    case CInteger::Long:
    case CInteger::UnsignedLong:
        return 4;
    case CInteger::LongLong:
    case CInteger::UnsignedLongLong:
        return 5;
    }
    return 3;
}

// int holds every value of the narrower types, so they promote to int.
Type promoted(Type type)
{
    return rank(type) < rank(CInteger::Int) ? CInteger::Int : type;
}

// Unsigned types and Bool come back unchanged through the default.
Type unsignedOf(Type type)
{
    switch (type) {
    case CInteger::Char:
    case CInteger::SignedChar:
        return CInteger::UnsignedChar;
    case CInteger::Short:
        return CInteger::UnsignedShort;
    case CInteger::Int:
        return CInteger::UnsignedInt;
    case CInteger::Long:
        return CInteger::UnsignedLong;
    case CInteger::LongLong:
        return CInteger::UnsignedLongLong;
    default:
        return type;
    }
}

// The usual arithmetic conversions: with long as wide as int, long and
// unsigned int meet in unsigned long.
Type commonType(Type a, Type b)
{
    // Promotion comes first, so two unsigned chars meet in int and the comparisons below see no
    // rank under that of int.
    a = promoted(a);
    b = promoted(b);
    if (a == b)
        return a;
    if (CInteger::isSigned(a) == CInteger::isSigned(b))
        return rank(a) > rank(b) ? a : b;
    const Type unsignedOne = CInteger::isSigned(a) ? b : a;
    const Type signedOne = CInteger::isSigned(a) ? a : b;
    if (rank(unsignedOne) >= rank(signedOne))
        return unsignedOne;
    // Reached when the signed type has the higher rank. It wins only if it is really wider: long
    // long against unsigned int gives long long, but long against unsigned int has equal widths
    // and falls through to unsigned long.
    if (CInteger::width(signedOne) > CInteger::width(unsignedOne))
        return signedOne;
    return unsignedOf(signedOne);
}

// The value travels as a 64-bit pattern that converted() cuts to the target width. This depends on
// toUnsigned() carrying the sign into the upper bits, so that an int of -1 is still -1 as long
// long.
CInteger convert(Type type, const CInteger& value)
{
    return CInteger::converted(type, value.toUnsigned());
}

// Shifts by width - 2 and doubles afterwards, because at width 64 the positive 2^63 would not fit
// in qint64. For 32 bits this is -(2^30) * 2 = -2^31. The width must be at least 2, which holds
// for the promoted types passed here.
qint64 minimum(Type type)
{
    return -(qint64(1) << (CInteger::width(type) - 2)) * 2;
}

// Worked out in quint64, since at width 64 the intermediate 2^63 exceeds qint64. For 32 bits it is
// 2^31 - 1.
qint64 maximum(Type type)
{
    return qint64((quint64(1) << (CInteger::width(type) - 1)) - 1);
}

quint64 largest(Type type)
{
    return CInteger::isSigned(type) ? quint64(maximum(type))
                                    : CInteger::converted(type, ~quint64(0)).bits;
}

// Negates in unsigned arithmetic, so the lowest qint64 gives 2^63, where a plain -value would
// overflow.
quint64 magnitude(qint64 value)
{
    return value < 0 ? quint64(0) - quint64(value) : quint64(value);
}

// The fault text for signed overflow. The caller passes the result already wrapped to the type, as
// the message quotes it.
QString overflow(Type type, const CInteger& wrapped)
{
    return QStringLiteral("the result overflows %1, which C leaves undefined (gcc wraps it to %2)")
        .arg(CInteger::typeName(type), wrapped.decimalText());
}

// Signed products are checked on magnitudes, which no product of two 64-bit
// values overflows unnoticed.
bool productFits(qint64 x, qint64 y, Type type)
{
    // Zero always fits, and leaving here also keeps the division below from dividing by zero.
    if (x == 0 || y == 0)
        return true;
    // A negative product may reach one further than a positive one. For a 32-bit int, 65536 *
    // 32768 has the limit 2147483647; divided by 32768 that is 65535, so it does not fit. With
    // -32768 the limit is 2147483648, the quotient 65536, and it fits.
    const bool negative = (x < 0) != (y < 0);
    const quint64 limit = negative ? magnitude(minimum(type)) : quint64(maximum(type));
    return magnitude(x) <= limit / magnitude(y);
}

// The bound is moved instead of adding x and y, so the check itself stays within qint64 even for
// 64-bit types. For a 32-bit int, 2147483647 + 1 compares 2147483647 with 2147483646 and fails.
bool sumFits(qint64 x, qint64 y, Type type)
{
    if (y > 0)
        return x <= maximum(type) - y;
    return x >= minimum(type) - y;
}

// Same approach as sumFits(), with the sides swapped. For y = minimum the bound is maximum +
// minimum = -1, so -1 - minimum fits and 0 - minimum does not.
bool differenceFits(qint64 x, qint64 y, Type type)
{
    if (y < 0)
        return x <= maximum(type) + y;
    return x >= minimum(type) + y;
}

// Accepts hexadecimal digits whatever the base, so callers must also reject a digit not below
// their base. A character outside Latin-1 turns into 0 and ends as -1.
int digitValue(QChar c)
{
    const char l = c.toLatin1();
    if (l >= '0' && l <= '9')
        return l - '0';
    if (l >= 'a' && l <= 'f')
        return l - 'a' + 10;
    if (l >= 'A' && l <= 'F')
        return l - 'A' + 10;
    return -1;
}

// Words that make "(" the start of a cast. Each keyword that cIntegerType() accepts has to be here
// too, or "(word)1" would be read as a parenthesized name and fail as an unknown identifier.
const char* const TypeKeywords[] = {"signed",  "unsigned", "char",    "short",   "int",
                                    "long",    "_Bool",    "__int8",  "__int16", "__int32",
                                    "__int64", "const",    "volatile"};
// No integer types, but recognized so that "(double)1" reaches cast() and is reported as a cast to
// the wrong type.
const char* const OtherTypeKeywords[] = {"void",  "float", "double",  "struct",
                                         "union", "enum",  "_Complex"};

bool isOneOf(const QString& word, const char* const* words, int count)
{
    for (int i = 0; i < count; ++i) {
        if (word == QLatin1String(words[i]))
            return true;
    }
    return false;
}

// Judges by one token alone. unary() uses it to tell a cast from a parenthesized expression,
// primary() to tell a misplaced type word from a name without a value.
bool startsTypeName(const CToken& token, const CTypedefs& typedefs)
{
    if (token.kind != CToken::Identifier)
        return false;
    return isOneOf(token.text, TypeKeywords, int(sizeof(TypeKeywords) / sizeof(*TypeKeywords))) ||
           isOneOf(token.text, OtherTypeKeywords,
                   int(sizeof(OtherTypeKeywords) / sizeof(*OtherTypeKeywords))) ||
           typedefs.contains(token.text);
}

// Serves one evaluation: run() does not reset the position or the error. It keeps references to
// the tokens and typedefs, which must outlive it.
class Evaluator
{
public:
    Evaluator(const QVector<CToken>& tokens, const CTypedefs& typedefs, CContext context)
        : m_tokens(tokens), m_typedefs(typedefs), m_context(context)
    {
    }

    CEvaluation run()
    {
        CEvaluation result;
        if (m_tokens.isEmpty()) {
            result.reason = QStringLiteral("there is no expression");
            return result;
        }
        const Operand value = expression();
        // A complete expression may be followed by leftovers, as in "1 2", which no rule above has
        // consumed.
        if (!failed() && m_pos < m_tokens.size())
            unexpected();
        // An error is looked at before the fault, because the operand returned after an error has
        // no meaning. Only an error can name an identifier.
        if (failed()) {
            result.reason = m_error;
            result.identifier = m_identifier;
        } else if (!value.fault.isNull()) {
            result.reason = value.fault;
        } else {
            result.known = true;
            result.value = value.value;
        }
        return result;
    }

private:
    bool failed() const { return !m_error.isNull(); }

    // The identifier is the index of the token whose name stopped the evaluation, or -1 where the
    // failure has another cause.
    void fail(const QString& reason, int identifier = -1)
    {
        // The first failure wins. Callers further up may report again while the recursion unwinds,
        // and that must not replace the real cause.
        if (failed())
            return;
        m_error = reason;
        m_identifier = identifier;
    }

    void unexpected()
    {
        if (m_pos >= m_tokens.size())
            fail(QStringLiteral("not an integer expression: it ends early"));
        else
            fail(QStringLiteral("not an integer expression: unexpected \"%1\"")
                     .arg(m_tokens.at(m_pos).text));
    }

    // False past the end, so callers can test for a punctuator without checking the position
    // first.
    bool at(QLatin1String punctuator) const
    {
        return m_pos < m_tokens.size() && m_tokens.at(m_pos).isPunctuator(punctuator);
    }

    // Bounds the recursion, and with it the stack used by input such as a long run of "(" or "-".
    // A call that returns true must be paired with leave(); after false the depth no longer
    // matters, as the evaluation has failed.
    bool enter()
    {
        if (++m_depth > MaxNesting) {
            fail(QStringLiteral("nested too deeply to evaluate"));
            return false;
        }
        return true;
    }

    void leave() { --m_depth; }

    // In #if every type acts as intmax_t or uintmax_t.
    Type inContext(Type type) const
    {
        // Applied where values arise, in literals, character constants and truth values; the
        // operators then keep the wide type through commonType().
        if (m_context == CContext::Program)
            return type;
        return CInteger::isSigned(type) ? CInteger::LongLong : CInteger::UnsignedLongLong;
    }

    // Comparisons and logical operators yield an int of 0 or 1 whatever the types of their
    // operands.
    Operand truth(bool value) const
    {
        Operand result;
        result.value = CInteger::converted(inContext(CInteger::Int), value ? 1 : 0);
        return result;
    }

    static QString firstFault(const Operand& a, const Operand& b)
    {
        return a.fault.isNull() ? b.fault : a.fault;
    }

    Operand expression()
    {
        Operand left = conditional();
        while (!failed() && at(QLatin1String(","))) {
            ++m_pos;
            const Operand right = conditional();
            if (failed())
                break;
            // The value is that of the right operand, but the left one is evaluated too, so its
            // fault still counts.
            const QString fault = firstFault(left, right);
            left = right;
            left.fault = fault;
            // A fault and not an error, so a comma in a skipped operand does no harm: "0 && (1,
            // 2)" is still known to be 0.
            if (m_context == CContext::Program && left.fault.isNull())
                left.fault = QStringLiteral(
                    "it uses the comma operator, which no constant expression may hold");
        }
        return left;
    }

    Operand conditional()
    {
        Operand condition = binary(1);
        if (failed() || !at(QLatin1String("?")))
            return condition;
        ++m_pos;
        if (!enter())
            return condition;
        // Both arms are parsed whichever is chosen, since the tokens have to be consumed and both
        // types are needed. An unknown name in the skipped arm therefore still fails the whole
        // expression.
        const Operand whenTrue = expression();
        if (!failed() && !at(QLatin1String(":")))
            unexpected();
        // Moves on even after a failure, possibly past the end; at() and unexpected() compare the
        // position with the size before they read a token.
        ++m_pos;
        const Operand whenFalse = failed() ? Operand() : conditional();
        leave();
        if (failed())
            return condition;
        // Only the chosen arm passes on its fault, so "1 ? 2 : 1 / 0" is 2. The type comes from
        // both arms: "1 ? -1 : 0u" is an unsigned int, 4294967295.
        const Operand& chosen = condition.value.bits != 0 ? whenTrue : whenFalse;
        Operand result;
        result.value = convert(commonType(whenTrue.value.type, whenFalse.value.type), chosen.value);
        result.fault = firstFault(condition, chosen);
        return result;
    }

    // Higher numbers bind tighter. 0 marks a token that is no binary operator, such as ")", ":" or
    // ",", and ends the loop in binary(). An operator added here also needs a branch in apply(),
    // whose last branch treats what is left as "/" or "%".
    static int precedence(const CToken& token)
    {
        if (token.kind != CToken::Punctuator)
            return 0;
        static const QHash<QString, int> precedences = {
            {QStringLiteral("||"), 1}, {QStringLiteral("&&"), 2}, {QStringLiteral("|"), 3},
            {QStringLiteral("^"), 4},  {QStringLiteral("&"), 5},  {QStringLiteral("=="), 6},
            {QStringLiteral("!="), 6}, {QStringLiteral("<"), 7},  {QStringLiteral(">"), 7},
            {QStringLiteral("<="), 7}, {QStringLiteral(">="), 7}, {QStringLiteral("<<"), 8},
            {QStringLiteral(">>"), 8}, {QStringLiteral("+"), 9},  {QStringLiteral("-"), 9},
            {QStringLiteral("*"), 10}, {QStringLiteral("/"), 10}, {QStringLiteral("%"), 10}};
        return precedences.value(token.text);
    }

    // Precedence climbing: one call per operator of higher precedence, not
    // one per grammar level.
    Operand binary(int lowest)
    {
        Operand left = unary();
        while (!failed() && m_pos < m_tokens.size()) {
            const int level = precedence(m_tokens.at(m_pos));
            if (level < lowest || level == 0)
                break;
            const QString op = m_tokens.at(m_pos++).text;
            // Asking for level + 1 leaves operators of the same level to this loop, which groups
            // them from the left: in "10 - 4 - 3" the right operand is just 4, then 6 - 3 gives 3.
            const Operand right = binary(level + 1);
            if (failed())
                break;
            left = apply(op, left, right);
        }
        return left;
    }

    Operand unary()
    {
        if (m_pos >= m_tokens.size()) {
            unexpected();
            return Operand();
        }
        // A sign is an operator and no part of the number. With 32-bit int and long, "-2147483648"
        // first reads 2147483648 as long long and then negates it, so the result is a long long.
        const CToken& token = m_tokens.at(m_pos);
        if (token.kind == CToken::Punctuator &&
            (token.text == QLatin1String("+") || token.text == QLatin1String("-") ||
             token.text == QLatin1String("~") || token.text == QLatin1String("!"))) {
            const QString op = token.text;
            ++m_pos;
            if (!enter())
                return Operand();
            const Operand operand = unary();
            leave();
            return failed() ? operand : applyUnary(op, operand);
        }
        // Must be tested before primary(), which would take the parenthesis for an ordinary one
        // and reject the type name inside.
        if (token.isPunctuator(QLatin1String("(")) && m_pos + 1 < m_tokens.size() &&
            startsTypeName(m_tokens.at(m_pos + 1), m_typedefs))
            return cast();
        return primary();
    }

    Operand cast()
    {
        // The type ends at the first ")". Declarators with parentheses of their own are not
        // followed; their punctuators make cIntegerType() refuse them.
        const int from = m_pos + 1;
        int close = from;
        while (close < m_tokens.size() && !m_tokens.at(close).isPunctuator(QLatin1String(")")))
            ++close;
        if (close == m_tokens.size()) {
            // At the end of the tokens unexpected() reports that the expression ends early.
            m_pos = close;
            unexpected();
            return Operand();
        }
        Type type = CInteger::Int;
        if (!cIntegerType(m_tokens, from, close, m_typedefs, type)) {
            fail(QStringLiteral("it casts to %1, which is not an integer type")
                     .arg(cSpelling(m_tokens.mid(from, close - from))));
            return Operand();
        }
        m_pos = close + 1;
        if (!enter())
            return Operand();
        // Takes a unary operand only, so a cast binds tighter than binary operators: "(unsigned
        // char)300 + 1" converts 300 to 44 and then adds 1. A value the type cannot hold is no
        // fault, and a fault of the operand is kept.
        Operand operand = unary();
        leave();
        operand.value = convert(type, operand.value);
        return operand;
    }

    // Needs a token at m_pos, which unary() has checked.
    Operand primary()
    {
        const CToken& token = m_tokens.at(m_pos);
        switch (token.kind) {
        case CToken::Number:
            ++m_pos;
            return literal(token.text);
        case CToken::Character:
            ++m_pos;
            return character(token.text);
        case CToken::String:
            fail(QStringLiteral("it is a string literal, not an integer"));
            return Operand();
        case CToken::Identifier:
            if (token.text == QLatin1String("sizeof") || token.text == QLatin1String("_Alignof"))
                fail(QStringLiteral("it uses %1, which is not evaluated here").arg(token.text));
            else if (startsTypeName(token, m_typedefs))
                unexpected();
            else
                fail(QStringLiteral("it uses %1").arg(token.text), m_pos);
            return Operand();
        default:
            break;
        }
        if (!token.isPunctuator(QLatin1String("("))) {
            unexpected();
            return Operand();
        }
        ++m_pos;
        if (!enter())
            return Operand();
        const Operand inner = expression();
        leave();
        if (!failed() && !at(QLatin1String(")")))
            unexpected();
        ++m_pos;
        return inner;
    }

    // The first type of its list that holds the value, the list chosen by
    // base and suffix as C chooses it.
    Operand literal(const QString& text)
    {
        int base = 10;
        int i = 0;
        // A lone "0" stays decimal. "017" becomes octal from its second character, while 0x and 0b
        // skip two.
        if (text.size() > 1 && text.at(0) == QLatin1Char('0')) {
            const QChar x = text.at(1).toLower();
            base = x == QLatin1Char('x') ? 16 : x == QLatin1Char('b') ? 2 : 8;
            i = base == 8 ? 1 : 2;
        }
        quint64 value = 0;
        bool tooLarge = false;
        const int digitsFrom = i;
        for (; i < text.size(); ++i) {
            const int digit = digitValue(text.at(i));
            if (digit < 0 || digit >= base)
                break;
            // Tests before multiplying whether value * base + digit would pass the 64-bit maximum.
            // The loop still runs through the remaining digits, so that the suffix is cut off at
            // the right place.
            if (value > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
                tooLarge = true;
            value = value * quint64(base) + quint64(digit);
        }
        const QString suffix = text.mid(i);
        // An exponent is e in decimal and octal, p in hexadecimal, where e is
        // a digit.
        const bool floating =
            base != 2 &&
            (text.contains(QLatin1Char('.')) ||
             text.contains(base == 16 ? QLatin1Char('p') : QLatin1Char('e'), Qt::CaseInsensitive));
        if (floating) {
            fail(QStringLiteral("%1 is a floating constant, not an integer").arg(text));
            return Operand();
        }
        bool isUnsigned = false;
        int longs = 0;
        // Octal may have no digits after its leading 0, as in "0u"; "0x" and "0b" may not. A digit
        // too high for the base ends up in the suffix and is refused here: "08" leaves "8".
        if (!readSuffix(suffix, isUnsigned, longs) ||
            (base != 10 && base != 8 && i == digitsFrom)) {
            fail(QStringLiteral("%1 is no integer constant").arg(text));
            return Operand();
        }
        if (tooLarge) {
            fail(QStringLiteral("%1 is too large for any integer type").arg(text));
            return Operand();
        }
        // Plain decimal constants have no unsigned candidates. With 32-bit int and long,
        // 4294967295 becomes long long while 0xFFFFFFFF becomes unsigned int, and decimal
        // 9223372036854775808 finds no type at all.
        static const Type decimal[] = {CInteger::Int, CInteger::Long, CInteger::LongLong};
        static const Type decimalUnsigned[] = {CInteger::UnsignedInt, CInteger::UnsignedLong,
                                               CInteger::UnsignedLongLong};
        static const Type other[] = {CInteger::Int,      CInteger::UnsignedInt,
                                     CInteger::Long,     CInteger::UnsignedLong,
                                     CInteger::LongLong, CInteger::UnsignedLongLong};
        const Type* list = isUnsigned ? decimalUnsigned : base == 10 ? decimal : other;
        const int count = isUnsigned || base == 10 ? 3 : 6;
        // One l skips the types ranked below long, two those below long long, so "1L" is a long
        // although int would hold it.
        const int lowestRank = rank(CInteger::Int) + longs;
        for (int k = 0; k < count; ++k) {
            // The suffix is matched against the listed type, the range against the type in
            // context. In #if the first entry already acts as long long, so 0xFFFFFFFF is signed
            // there.
            const Type type = inContext(list[k]);
            if (rank(list[k]) >= lowestRank && value <= largest(type)) {
                Operand result;
                result.value = CInteger::converted(type, value);
                return result;
            }
        }
        fail(QStringLiteral("%1 is too large for any signed type, and C gives it none").arg(text));
        return Operand();
    }

    // u and l, ll in either order and any case, ll in one case only.
    static bool readSuffix(QString suffix, bool& isUnsigned, int& longs)
    {
        // Called before and after the l's, but takes a u only once: in "uLu" the second stays
        // behind and the suffix is refused.
        const auto takeUnsigned = [&] {
            if (!isUnsigned && suffix.startsWith(QLatin1Char('u'), Qt::CaseInsensitive)) {
                isUnsigned = true;
                suffix.remove(0, 1);
            }
        };
        takeUnsigned();
        // Mixed case fails without a test of its own: "lL" gives up one l in the branch below, and
        // the L left over makes the result false.
        if (suffix.startsWith(QLatin1String("ll")) || suffix.startsWith(QLatin1String("LL"))) {
            longs = 2;
            suffix.remove(0, 2);
        } else if (suffix.startsWith(QLatin1Char('l'), Qt::CaseInsensitive)) {
            longs = 1;
            suffix.remove(0, 1);
        }
        takeUnsigned();
        return suffix.isEmpty();
    }

    // A plain character constant of one character: an int of the value of
    // that char, which is signed on the target.
    Operand character(const QString& text)
    {
        if (!text.startsWith(QLatin1Char('\''))) {
            fail(QStringLiteral("%1 has a prefix, and such a constant's type differs between "
                                "Windows and other systems")
                     .arg(text));
            return Operand();
        }
        // Strips one character at each end, so the token has to include its closing quote.
        const QString body = text.mid(1, text.size() - 2);
        int count = 0;
        int value = 0;
        // The position moves inside the body and the header counts characters, so an escape
        // sequence counts as one.
        for (int i = 0; i < body.size(); ++count) {
            const QChar c = body.at(i++);
            if (c != QLatin1Char('\\')) {
                if (c.unicode() >= 0x80) {
                    fail(QStringLiteral("%1 holds a character beyond ASCII, whose value "
                                        "depends on the header's encoding")
                             .arg(text));
                    return Operand();
                }
                value = c.unicode();
                continue;
            }
            if (!escape(body, i, value)) {
                fail(QStringLiteral("%1 holds an escape sequence C gives no char value").arg(text));
                return Operand();
            }
        }
        if (count != 1) {
            fail(count == 0 ? QStringLiteral("%1 is an empty character constant").arg(text)
                            : QStringLiteral("%1 holds more than one character, and C leaves "
                                             "its value to the compiler")
                                  .arg(text));
            return Operand();
        }
        Operand result;
        // Values from 0x80 up are negative in a signed char: '\xFF' is 255 - 256 = -1.
        result.value = CInteger::converted(inContext(CInteger::Int),
                                           quint64(qint64(value >= 0x80 ? value - 0x100 : value)));
        return result;
    }

    // The escape sequence after the backslash at body[i - 1]; i moves past it.
    static bool escape(const QString& body, int& i, int& value)
    {
        if (i >= body.size())
            return false;
        const char c = body.at(i).toLatin1();
        static const char simple[][2] = {{'n', '\n'}, {'t', '\t'},  {'v', '\v'}, {'b', '\b'},
                                         {'r', '\r'}, {'f', '\f'},  {'a', '\a'}, {'\\', '\\'},
                                         {'?', '?'},  {'\'', '\''}, {'"', '"'}};
        for (const auto& pair : simple) {
            if (c == pair[0]) {
                value = pair[1];
                ++i;
                return true;
            }
        }
        // Without an x the digits are octal and at most three: '\101' is 65, while '\1234' reads
        // 123 and leaves 4 as a second character.
        int base = 8;
        int maxDigits = 3;
        if (c == 'x') {
            base = 16;
            maxDigits = std::numeric_limits<int>::max();
            ++i;
        }
        int digits = 0;
        value = 0;
        while (i < body.size() && digits < maxDigits) {
            const int digit = digitValue(body.at(i));
            if (digit < 0 || digit >= base)
                break;
            value = value * base + digit;
            // Refuses what a char cannot hold, such as '\400', and so also keeps value from
            // overflowing in a long run of hexadecimal digits.
            if (value > 0xFF)
                return false;
            ++digits;
            ++i;
        }
        // False for "\x" without digits and for a letter that starts no known escape.
        return digits > 0;
    }

    Operand applyUnary(const QString& op, const Operand& operand)
    {
        if (op == QLatin1String("!"))
            return withFault(truth(operand.value.bits == 0), operand.fault);
        // Promotion comes before the operator: ~ of an unsigned char 0 is the int -1, not 255.
        const Type type = promoted(operand.value.type);
        const CInteger value = convert(type, operand.value);
        Operand result;
        result.fault = operand.fault;
        if (op == QLatin1String("+")) {
            result.value = value;
        } else if (op == QLatin1String("~")) {
            result.value = CInteger::converted(type, ~value.bits);
        } else {
            // Negating in unsigned arithmetic wraps without undefined behaviour here. In a signed
            // type only the minimum has no negative; an unsigned 1 becomes the type's largest
            // value.
            result.value = CInteger::converted(type, quint64(0) - value.bits);
            if (value.isSigned() && value.toSigned() == minimum(type) && result.fault.isNull())
                result.fault = overflow(type, result.value);
        }
        return result;
    }

    // A fault already in the operand stays, so in apply() the operation's own fault is reported
    // ahead of those of its operands.
    static Operand withFault(Operand operand, const QString& fault)
    {
        if (operand.fault.isNull())
            operand.fault = fault;
        return operand;
    }

    Operand apply(const QString& op, const Operand& a, const Operand& b)
    {
        // The right operand of && and || is not evaluated where the left one
        // decides, and its faults do not count then.
        if (op == QLatin1String("&&")) {
            // "0 && 1 / 0" is a known 0 because the fault on the right is dropped. An error on the
            // right, such as an unknown name, has already failed the evaluation during parsing.
            const bool decided = a.value.bits == 0;
            return withFault(truth(!decided && b.value.bits != 0),
                             decided ? a.fault : firstFault(a, b));
        }
        if (op == QLatin1String("||")) {
            const bool decided = a.value.bits != 0;
            return withFault(truth(decided || b.value.bits != 0),
                             decided ? a.fault : firstFault(a, b));
        }
        // Handled before commonType(), as the count must not influence the type of the result.
        if (op == QLatin1String("<<") || op == QLatin1String(">>"))
            return withFault(shift(op, a.value, b.value), firstFault(a, b));
        const Type type = commonType(a.value.type, b.value.type);
        const CInteger x = convert(type, a.value);
        const CInteger y = convert(type, b.value);
        const bool isSigned = x.isSigned();
        Operand result;
        if (op == QLatin1String("==") || op == QLatin1String("!=") || op == QLatin1String("<") ||
            op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
            // Compares after conversion, as C does: in "-1 < 0u" the left side has become
            // 4294967295, so the answer is 0.
            const int order = isSigned ? (x.toSigned() < y.toSigned()   ? -1
                                          : x.toSigned() > y.toSigned() ? 1
                                                                        : 0)
                                       : (x.bits < y.bits   ? -1
                                          : x.bits > y.bits ? 1
                                                            : 0);
            const bool holds = op == QLatin1String("==")   ? order == 0
                               : op == QLatin1String("!=") ? order != 0
                               : op == QLatin1String("<")  ? order < 0
                               : op == QLatin1String(">")  ? order > 0
                               : op == QLatin1String("<=") ? order <= 0
                                                           : order >= 0;
            result = truth(holds);
        } else if (op == QLatin1String("&")) {
            result.value = CInteger::converted(type, x.bits & y.bits);
        } else if (op == QLatin1String("^")) {
            result.value = CInteger::converted(type, x.bits ^ y.bits);
        } else if (op == QLatin1String("|")) {
            result.value = CInteger::converted(type, x.bits | y.bits);
        } else if (op == QLatin1String("+")) {
            // Sums, differences and products are computed on unsigned bits, where wrapping is
            // defined, and the signed values are checked afterwards. For a 32-bit int, 2147483647
            // + 1 gives -2147483648 together with a fault.
            result.value = CInteger::converted(type, x.bits + y.bits);
            if (isSigned && !sumFits(x.toSigned(), y.toSigned(), type))
                result.fault = overflow(type, result.value);
        } else if (op == QLatin1String("-")) {
            result.value = CInteger::converted(type, x.bits - y.bits);
            if (isSigned && !differenceFits(x.toSigned(), y.toSigned(), type))
                result.fault = overflow(type, result.value);
        } else if (op == QLatin1String("*")) {
            result.value = CInteger::converted(type, x.toUnsigned() * y.toUnsigned());
            if (isSigned && !productFits(x.toSigned(), y.toSigned(), type))
                result.fault = overflow(type, result.value);
        } else {
            result = divide(op == QLatin1String("/"), type, x, y);
        }
        return withFault(result, firstFault(a, b));
    }

    Operand divide(bool quotient, Type type, const CInteger& x, const CInteger& y)
    {
        Operand result;
        // The value that stays where no quotient can be formed; the fault goes with it.
        result.value = CInteger::converted(type, 0);
        if (y.bits == 0) {
            result.fault = QStringLiteral("it divides by zero");
        } else if (!x.isSigned()) {
            // The remaining signed cases need toSigned(); dividing the bits would be wrong for
            // negative numbers.
            result.value = CInteger::converted(type, quotient ? x.bits / y.bits : x.bits % y.bits);
        } else if (x.toSigned() == minimum(type) && y.toSigned() == -1) {
            result.fault = QStringLiteral("the result overflows %1, which C leaves undefined")
                               .arg(CInteger::typeName(type));
        } else {
            // C and C++ both truncate toward zero.
            const qint64 value =
                quotient ? x.toSigned() / y.toSigned() : x.toSigned() % y.toSigned();
            result.value = CInteger::converted(type, quint64(value));
        }
        return result;
    }

    // The result has the left operand's promoted type; the count is promoted
    // on its own.
    Operand shift(const QString& op, const CInteger& left, const CInteger& right)
    {
        const Type type = promoted(left.type);
        const CInteger x = convert(type, left);
        const CInteger count = convert(promoted(right.type), right);
        Operand result;
        result.value = x;
        const int width = x.width();
        // Both range checks come before the count is narrowed to int and used, because C++ leaves
        // shifts by such counts undefined too.
        if (count.isNegative()) {
            result.fault = QStringLiteral("it shifts by a negative count");
            return result;
        }
        if (count.bits >= quint64(width)) {
            result.fault = QStringLiteral("it shifts %1 by %2, not less than its width, "
                                          "which C leaves undefined")
                               .arg(CInteger::typeName(type), count.decimalText());
            return result;
        }
        const int by = int(count.bits);
        // For -8 >> 1 the complement is 7, shifted it is 3, and complemented again -4, so the
        // vacated bits fill with the sign.
        if (op == QLatin1String(">>")) {
            // Arithmetic for negative values, spelled without relying on C++'s
            // own shift of them.
            const quint64 shifted = x.isNegative() ? ~(~x.toUnsigned() >> by) : x.bits >> by;
            result.value = CInteger::converted(type, shifted);
            return result;
        }
        // Unsigned values just lose their upper bits. A signed one must not exceed maximum >> by:
        // for a 32-bit int, 1 << 30 compares 1 with 1 and fits, while 1 << 31 compares 1 with 0
        // and is an overflow.
        result.value = CInteger::converted(type, x.bits << by);
        if (x.isNegative())
            result.fault = QStringLiteral("it shifts a negative value left, which C leaves "
                                          "undefined (gcc gives %1)")
                               .arg(result.value.decimalText());
        else if (x.isSigned() && x.toSigned() > (maximum(type) >> by))
            result.fault = overflow(type, result.value);
        return result;
    }

    const QVector<CToken>& m_tokens;
    const CTypedefs& m_typedefs;
    const CContext m_context;
    // Index of the next token not yet consumed.
    int m_pos = 0;
    int m_depth = 0;
    // Null as long as nothing has failed, which is what failed() tests, so a reason must never be
    // a null string.
    QString m_error;
    int m_identifier = -1;
};

} // namespace

CEvaluation evaluateCConstant(const QVector<CToken>& tokens, const CTypedefs& typedefs,
                              CContext context)
{
    return Evaluator(tokens, typedefs, context).run();
}

// Reads the tokens from "from" up to but not including "to". The words are counted and judged
// afterwards, so their order is free, as in "long unsigned int long". On false, type is left as it
// was.
bool cIntegerType(const QVector<CToken>& tokens, int from, int to, const CTypedefs& typedefs,
                  CInteger::Type& type)
{
    int signs = 0;
    bool isUnsigned = false;
    int chars = 0;
    int shorts = 0;
    int ints = 0;
    int longs = 0;
    // MSVC's __int8 ... __int64 (macros of mingw's) and _Bool or a typedef
    // name: each alone, but for a sign before the first.
    int sized = 0;
    Type sizedType = CInteger::Int;
    int whole = 0;
    Type wholeType = CInteger::Int;
    static const QHash<QString, Type> sizedWords = {
        {QStringLiteral("__int8"), CInteger::Char},
        {QStringLiteral("__int16"), CInteger::Short},
        {QStringLiteral("__int32"), CInteger::Int},
        {QStringLiteral("__int64"), CInteger::LongLong}};
    for (int i = from; i < to; ++i) {
        const CToken& token = tokens.at(i);
        if (token.kind != CToken::Identifier)
            return false;
        const QString& word = token.text;
        // Qualifiers are not counted, so they may stand anywhere, but "const" alone names no type.
        if (word == QLatin1String("const") || word == QLatin1String("volatile"))
            continue;
        if (word == QLatin1String("signed") || word == QLatin1String("unsigned")) {
            ++signs;
            isUnsigned = word == QLatin1String("unsigned");
        } else if (word == QLatin1String("char")) {
            ++chars;
        } else if (word == QLatin1String("short")) {
            ++shorts;
        } else if (word == QLatin1String("int")) {
            ++ints;
        } else if (word == QLatin1String("long")) {
            ++longs;
        } else if (sizedWords.contains(word)) {
            ++sized;
            sizedType = sizedWords.value(word);
        } else if (word == QLatin1String("_Bool") || typedefs.contains(word)) {
            ++whole;
            wholeType = word == QLatin1String("_Bool") ? CInteger::Bool : typedefs.value(word);
        } else {
            return false;
        }
    }
    const int sizes = chars + shorts + ints + longs;
    if (signs > 1)
        return false;
    // _Bool and typedef names already stand for a complete type, so "unsigned" beside one is
    // refused.
    if (whole > 0) {
        if (whole > 1 || signs + sizes + sized > 0)
            return false;
        type = wholeType;
        return true;
    }
    Type base = CInteger::Int;
    // The base is chosen without its sign, which is applied at the end: "unsigned __int64" takes
    // long long here and becomes unsigned long long.
    if (sized > 0) {
        if (sized > 1 || sizes > 0)
            return false;
        base = sizedType;
    } else if (chars > 0) {
        if (sizes != 1)
            return false;
        base = CInteger::Char;
    } else if (shorts > 0) {
        if (shorts > 1 || longs > 0 || ints > 1)
            return false;
        base = CInteger::Short;
    } else if (longs > 0) {
        // "long long int" is accepted with two longs and one int; char and short have been dealt
        // with above.
        if (longs > 2 || ints > 1)
            return false;
        base = longs == 1 ? CInteger::Long : CInteger::LongLong;
    } else if (ints > 1 || ints + signs == 0) {
        return false;
    }
    // Plain char is a type of its own, beside signed and unsigned char.
    if (base == CInteger::Char && signs == 0)
        type = CInteger::Char;
    else if (base == CInteger::Char)
        type = isUnsigned ? CInteger::UnsignedChar : CInteger::SignedChar;
    else
        type = isUnsigned ? unsignedOf(base) : base;
    return true;
}

} // namespace OxErrTool
