#include "cheadermodel.h"

#include "cconstant.h"
#include "cmacros.h"
#include "ctarget.h"
#include "ctokens.h"

#include <algorithm>

namespace OxErrTool {
namespace {

// The bound of one evaluation's macro replacement, and of the header's
// together: its conditions, typedefs and defines. mingw-w64's winerror.h,
// 3,600 defines, spends about 42,000 tokens in all; a header of macros that
// multiply spends the bound and no more, its defines after that too large
// to evaluate.
constexpr int EvaluationBudget = 1000000;
constexpr int HeaderBudget = 2 * EvaluationBudget;
// Once the header's bound is spent, an evaluation still has twice its own
// tokens and this many: a header's bomb leaves its plain defines known, and
// the work stays in proportion to the header's size.
constexpr int Allowance = 100;

struct DefineRecord
{
    CDefine define;
    bool functionLike = false;
    /// Why C refuses the #define line; empty where it takes it.
    QString refused;
    QVector<CToken> body;
    CMeaning meaning;
};

// What a condition of #if comes to; an unevaluable one counts as true and
// uncertain.
struct Condition
{
    bool holds = true;
    bool certain = false;
};

// One group of #if ... #endif as the lines go through it.
struct Group
{
    bool active = false;
    // Some group of the chain has been kept, or none may be (the enclosing
    // group is left out).
    bool taken = false;
    bool enclosingActive = false;
    bool seenElse = false;
    // A condition of the chain so far could not be evaluated.
    bool chainUncertain = false;
    bool enclosingUncertain = false;
};

CToken numberToken(bool value)
{
    CToken token;
    token.kind = CToken::Number;
    token.spaceBefore = true;
    token.text = value ? QStringLiteral("1") : QStringLiteral("0");
    return token;
}

// Whether text starts with word after C's white space (not Latin-1's
// no-break space, which QChar counts as space).
bool startsWith(const QString& text, QLatin1String word)
{
    int i = 0;
    while (i < text.size() && QStringView(u" \t\v\f\r").contains(text.at(i)))
        ++i;
    return text.midRef(i, word.size()) == word;
}

} // namespace

struct CHeaderModelData
{
    /// The macros at the end of the header.
    CMacroTable macros;
    /// The names defined, undefined or declared as types in groups whose
    /// conditions could not be evaluated.
    QSet<QString> uncertain;
    CTypedefs typedefs = cTargetTypedefs();
    /// Every #define line of the header in order, refused ones too.
    QVector<DefineRecord> defines;

    CMeaning meaningOf(const CExpansion& expansion) const;
    QString identifierReason(const QVector<CToken>& tokens, int index) const;
};

namespace {

// Reads the logical lines of the prelude and the header in order.
class Reader
{
public:
    explicit Reader(CHeaderModelData& data) : m_data(data) {}

    void read(const QVector<CLogicalLine>& lines, bool recorded)
    {
        m_recorded = recorded;
        for (const CLogicalLine& line : lines) {
            if (startsWith(line.text, QLatin1String("#")))
                directive(line, cTokens(line.text));
            else if (startsWith(line.text, QLatin1String("typedef")) && (active() || uncertain()))
                typedefLine(cTokens(line.text));
        }
        // Groups left open end with the header.
        m_groups.clear();
    }

    void evaluateDefines()
    {
        for (DefineRecord& record : m_data.defines) {
            if (record.functionLike || !record.refused.isEmpty())
                continue;
            CMeaning& meaning = record.meaning;
            if (record.body.isEmpty()) {
                meaning.reason =
                    QStringLiteral("it defines %1 empty, with no value").arg(record.define.symbol);
            } else {
                meaning = m_data.meaningOf(expand(record.body, record.define.symbol));
            }
            meaning.active = record.define.active;
            meaning.certain = meaning.certain && record.define.certain;
        }
    }

private:
    bool active() const { return m_groups.isEmpty() || m_groups.last().active; }

    bool uncertain() const
    {
        return !m_groups.isEmpty() &&
               (m_groups.last().chainUncertain || m_groups.last().enclosingUncertain);
    }

    CExpansion expand(const QVector<CToken>& tokens, const QString& hidden = QString())
    {
        const int budget =
            qMin(EvaluationBudget, qMax(m_budgetLeft, 2 * tokens.size() + Allowance));
        CExpansion expansion =
            expandCMacros(tokens, m_data.macros, budget, hidden, m_data.uncertain);
        m_budgetLeft -= expansion.work;
        if (expansion.exhausted && budget < EvaluationBudget)
            expansion.reason = QStringLiteral("too large to evaluate: the header's macros "
                                              "together expand beyond the bound of the work");
        return expansion;
    }

    void directive(const CLogicalLine& line, const QVector<CToken>& tokens)
    {
        if (tokens.size() < 2 || !tokens.first().isPunctuator(QLatin1String("#")) ||
            tokens.at(1).kind != CToken::Identifier)
            return;
        const QString& name = tokens.at(1).text;
        if (name == QLatin1String("if") || name == QLatin1String("ifdef") ||
            name == QLatin1String("ifndef")) {
            Group group;
            group.enclosingActive = active();
            group.enclosingUncertain = uncertain();
            group.taken = !group.enclosingActive;
            if (group.enclosingActive) {
                const Condition condition = evaluateCondition(name, tokens);
                group.active = group.taken = condition.holds;
                group.chainUncertain = !condition.certain;
            }
            m_groups.append(group);
        } else if (name == QLatin1String("elif") || name == QLatin1String("elifdef") ||
                   name == QLatin1String("elifndef")) {
            if (m_groups.isEmpty())
                return;
            Group& group = m_groups.last();
            group.active = false;
            if (group.taken || group.seenElse)
                return;
            // C evaluates no #elif after a kept group.
            const Condition condition = evaluateCondition(name.mid(2), tokens);
            group.active = group.taken = condition.holds;
            group.chainUncertain = group.chainUncertain || !condition.certain;
        } else if (name == QLatin1String("else")) {
            if (m_groups.isEmpty())
                return;
            Group& group = m_groups.last();
            group.active = !group.taken && !group.seenElse;
            group.taken = true;
            group.seenElse = true;
        } else if (name == QLatin1String("endif")) {
            if (!m_groups.isEmpty())
                m_groups.removeLast();
        } else if (name == QLatin1String("define")) {
            define(line, tokens);
        } else if (name == QLatin1String("undef")) {
            if (tokens.size() < 3 || tokens.at(2).kind != CToken::Identifier)
                return;
            if (uncertain())
                m_data.uncertain.insert(tokens.at(2).text);
            if (active())
                m_data.macros.remove(tokens.at(2).text);
        }
        // #include, #pragma, #error, #line and the rest: no part of the
        // model.
    }

    void define(const CLogicalLine& line, const QVector<CToken>& tokens)
    {
        CMacro macro;
        DefineRecord record;
        const bool taken = readCMacro(tokens, 2, macro, record.refused);
        record.define.line = line.firstLine;
        record.define.lastLine = line.lastLine;
        record.define.symbol = macro.name;
        record.define.body = cSpelling(macro.body);
        record.define.active = active();
        record.define.certain = !uncertain();
        record.functionLike = macro.functionLike;
        record.body = macro.body;
        if (m_recorded)
            m_data.defines.append(record);
        if (uncertain() && !macro.name.isEmpty())
            m_data.uncertain.insert(macro.name);
        if (taken && active())
            m_data.macros.insert(macro.name, macro);
    }

    // typedef INTEGER-TYPE NAME; on one line, its type words replaced as
    // macros first (mingw's "typedef __LONG32 HRESULT;"). A typedef of
    // anything else takes the name from the table.
    void typedefLine(const QVector<CToken>& tokens)
    {
        const int count = tokens.size();
        if (count < 4 || !tokens.first().isIdentifier(QLatin1String("typedef")) ||
            !tokens.last().isPunctuator(QLatin1String(";")) ||
            tokens.at(count - 2).kind != CToken::Identifier)
            return;
        const QString& name = tokens.at(count - 2).text;
        if (uncertain())
            m_data.uncertain.insert(name);
        if (!active())
            return;
        const CExpansion words = expand(tokens.mid(1, count - 3));
        CInteger::Type type = CInteger::Int;
        if (words.complete &&
            cIntegerType(words.tokens, 0, words.tokens.size(), m_data.typedefs, type))
            m_data.typedefs.insert(name, type);
        else
            m_data.typedefs.remove(name);
    }

    Condition evaluateCondition(const QString& kind, const QVector<CToken>& tokens)
    {
        Condition unevaluable;
        if (kind != QLatin1String("if")) {
            if (tokens.size() < 3 || tokens.at(2).kind != CToken::Identifier)
                return unevaluable;
            const QString& name = tokens.at(2).text;
            Condition condition;
            condition.holds = m_data.macros.contains(name) == (kind == QLatin1String("ifdef"));
            condition.certain = !m_data.uncertain.contains(name);
            return condition;
        }
        // "defined X" and "defined(X)" are read before macros are replaced.
        bool certain = true;
        QVector<CToken> replaced;
        for (int i = 2; i < tokens.size(); ++i) {
            if (!tokens.at(i).isIdentifier(QLatin1String("defined"))) {
                replaced.append(tokens.at(i));
                continue;
            }
            int at = i + 1;
            const bool parenthesized =
                at < tokens.size() && tokens.at(at).isPunctuator(QLatin1String("("));
            at += parenthesized;
            if (at >= tokens.size() || tokens.at(at).kind != CToken::Identifier)
                return unevaluable;
            const QString& name = tokens.at(at).text;
            if (parenthesized &&
                (++at >= tokens.size() || !tokens.at(at).isPunctuator(QLatin1String(")"))))
                return unevaluable;
            certain = certain && !m_data.uncertain.contains(name);
            replaced.append(numberToken(m_data.macros.contains(name)));
            i = at;
        }
        CExpansion expansion = expand(replaced);
        if (!expansion.complete)
            return unevaluable;
        // Identifiers left are 0; a "defined" that replacement made is
        // undefined in C.
        for (CToken& token : expansion.tokens) {
            if (token.isIdentifier(QLatin1String("defined")))
                return unevaluable;
            if (token.kind == CToken::Identifier)
                token = numberToken(false);
        }
        const CEvaluation value =
            evaluateCConstant(expansion.tokens, CTypedefs(), CContext::Condition);
        if (!value.known)
            return unevaluable;
        Condition condition;
        condition.holds = value.value.bits != 0;
        condition.certain = certain && !expansion.touched;
        return condition;
    }

    CHeaderModelData& m_data;
    QVector<Group> m_groups;
    int m_budgetLeft = HeaderBudget;
    bool m_recorded = false;
};

} // namespace

CMeaning CHeaderModelData::meaningOf(const CExpansion& expansion) const
{
    CMeaning meaning;
    meaning.certain = !expansion.touched;
    if (!expansion.complete) {
        meaning.reason = expansion.reason;
        return meaning;
    }
    const CEvaluation value = evaluateCConstant(expansion.tokens, typedefs, CContext::Program);
    meaning.known = value.known;
    meaning.value = value.value;
    meaning.reason =
        value.identifier >= 0 ? identifierReason(expansion.tokens, value.identifier) : value.reason;
    return meaning;
}

QString CHeaderModelData::identifierReason(const QVector<CToken>& tokens, int index) const
{
    const QString& name = tokens.at(index).text;
    const auto macro = macros.constFind(name);
    if (macro == macros.constEnd())
        return QStringLiteral("it uses %1, which the header does not define").arg(name);
    const bool called =
        index + 1 < tokens.size() && tokens.at(index + 1).isPunctuator(QLatin1String("("));
    if (macro->functionLike && !called)
        return QStringLiteral("it uses %1, a function-like macro, without arguments").arg(name);
    return QStringLiteral("it uses %1 inside its own replacement, where C does not replace it")
        .arg(name);
}

CHeaderModel::CHeaderModel(const QList<QByteArray>& lines)
{
    auto data = std::make_shared<CHeaderModelData>();
    Reader reader(*data);
    reader.read(cLogicalLines(cTargetPrelude()), false);
    reader.read(cLogicalLines(lines), true);
    reader.evaluateDefines();
    d = data;
}

CMeaning CHeaderModel::defineAt(int line) const
{
    // The records are in line order and their lines do not overlap.
    const auto after = std::upper_bound(
        d->defines.begin(), d->defines.end(), line,
        [](int wanted, const DefineRecord& record) { return wanted < record.define.line; });
    CMeaning meaning;
    if (after == d->defines.begin() || (after - 1)->define.lastLine < line) {
        meaning.reason = QStringLiteral("line %1 holds no #define").arg(line);
        return meaning;
    }
    const DefineRecord& record = *(after - 1);
    if (!record.refused.isEmpty()) {
        meaning.reason = record.refused;
    } else if (record.functionLike) {
        meaning.reason = QStringLiteral("line %1 defines %2, a function-like macro")
                             .arg(line)
                             .arg(record.define.symbol);
    } else {
        return record.meaning;
    }
    meaning.active = record.define.active;
    meaning.certain = record.define.certain;
    return meaning;
}

CMeaning CHeaderModel::evaluate(const QString& text) const
{
    QString joined;
    for (const CLogicalLine& line : cLogicalLines(text.split(QLatin1Char('\n'))))
        joined += line.text + QLatin1Char(' ');
    const QVector<CToken> tokens = cTokens(joined);
    if (tokens.isEmpty()) {
        CMeaning meaning;
        meaning.reason = QStringLiteral("there is no expression");
        return meaning;
    }
    return d->meaningOf(
        expandCMacros(tokens, d->macros, EvaluationBudget, QString(), d->uncertain));
}

bool CHeaderModel::isDefined(const QString& symbol) const
{
    return d->macros.contains(symbol);
}

QVector<CDefine> CHeaderModel::objectDefines() const
{
    QVector<CDefine> defines;
    for (const DefineRecord& record : d->defines) {
        if (!record.functionLike && !record.define.symbol.isEmpty())
            defines.append(record.define);
    }
    return defines;
}

} // namespace OxErrTool
