#include "cmacros.h"

#include <algorithm>

namespace OxErrTool {
namespace {

// Arguments replaced inside arguments: F(F(F(1))) nests three deep. Real
// headers nest a few; the bound keeps the stack small.
constexpr int MaxArgumentDepth = 64;

// A token on its way through replacement. A painted one named a macro that
// was disabled when it was read, and is never replaced; an end marker (no
// text) closes the replacement of ended, which it enables again.
struct Token
{
    CToken token;
    bool painted = false;
    const CMacro* ended = nullptr;
};

bool isPlacemarker(const Token& token)
{
    return token.token.text.isEmpty() && token.ended == nullptr;
}

int parameterIndex(const CMacro& macro, const CToken& token)
{
    if (!macro.functionLike || token.kind != CToken::Identifier)
        return -1;
    return macro.parameters.indexOf(token.text);
}

class Expander
{
public:
    Expander(const CMacroTable& macros, int budget, const QSet<QString>& watched)
        : m_macros(macros), m_budget(budget), m_watched(watched)
    {
    }

    CExpansion run(const QVector<CToken>& tokens, const QString& hidden)
    {
        if (!hidden.isEmpty())
            m_disabled.insert(hidden);
        QVector<Token> input;
        input.reserve(tokens.size());
        for (const CToken& token : tokens)
            input.append(Token{token, false, nullptr});
        const QVector<Token> output = expand(input, 0);
        CExpansion result;
        result.touched = m_touched;
        result.work = qMin(m_work, m_budget);
        result.exhausted = m_work > m_budget;
        if (failed()) {
            result.reason = m_error;
            return result;
        }
        result.complete = true;
        result.tokens.reserve(output.size());
        for (const Token& token : output)
            result.tokens.append(token.token);
        return result;
    }

private:
    bool failed() const { return !m_error.isNull(); }

    void fail(const QString& reason)
    {
        if (!failed())
            m_error = reason;
    }

    bool spend(int tokens)
    {
        m_work += tokens;
        if (m_work > m_budget)
            fail(QStringLiteral("too large to evaluate: its macros expand beyond the bound of "
                                "%1 tokens")
                     .arg(m_budget));
        return !failed();
    }

    // The next token to read is pending's last: a replacement goes back in
    // front of the rest by its tokens being pushed in reverse, behind them
    // the marker that ends it.
    void pushReplacement(QVector<Token>& pending, const CMacro& macro,
                         const QVector<Token>& replacement)
    {
        if (failed() || !spend(replacement.size() + 1))
            return;
        pending.append(Token{CToken(), false, &macro});
        for (int i = replacement.size() - 1; i >= 0; --i)
            pending.append(replacement.at(i));
        m_disabled.insert(macro.name);
    }

    // The body of an object-like macro that pastes nothing is its
    // replacement as it stands: most macros of error headers.
    void pushBody(QVector<Token>& pending, const CMacro& macro, bool spaceBefore)
    {
        if (!spend(macro.body.size() + 1))
            return;
        pending.append(Token{CToken(), false, &macro});
        for (int i = macro.body.size() - 1; i >= 0; --i)
            pending.append(Token{macro.body.at(i), false, nullptr});
        if (!macro.body.isEmpty())
            pending.last().token.spaceBefore = spaceBefore;
        m_disabled.insert(macro.name);
    }

    static bool pastes(const CMacro& macro)
    {
        return std::any_of(macro.body.begin(), macro.body.end(), [](const CToken& token) {
            return token.isPunctuator(QLatin1String("##"));
        });
    }

    // Takes the end markers at the front of pending: the replacements they
    // end are over.
    void passEndMarkers(QVector<Token>& pending)
    {
        while (!pending.isEmpty() && pending.last().ended) {
            m_disabled.remove(pending.last().ended->name);
            pending.removeLast();
        }
    }

    QVector<Token> expand(const QVector<Token>& input, int depth)
    {
        if (depth > MaxArgumentDepth) {
            fail(QStringLiteral("macro arguments nest too deeply to evaluate"));
            return {};
        }
        if (!spend(input.size()))
            return {};
        QVector<Token> pending;
        pending.reserve(input.size());
        for (int i = input.size() - 1; i >= 0; --i)
            pending.append(input.at(i));
        QVector<Token> output;
        while (!failed()) {
            passEndMarkers(pending);
            if (pending.isEmpty())
                break;
            Token token = pending.takeLast();
            if (token.token.kind == CToken::Identifier && !token.painted) {
                if (!m_watched.isEmpty() && m_watched.contains(token.token.text))
                    m_touched = true;
                const auto macro = m_macros.constFind(token.token.text);
                if (macro != m_macros.constEnd()) {
                    if (m_disabled.contains(macro->name))
                        token.painted = true;
                    else if (replace(*macro, token, pending, depth))
                        continue;
                }
            }
            if (!spend(1))
                break;
            output.append(token);
        }
        return failed() ? QVector<Token>() : output;
    }

    // Replaces the macro that token calls, the rest of the input in pending;
    // false where it is not called (a function-like macro without "(").
    bool replace(const CMacro& macro, const Token& token, QVector<Token>& pending, int depth)
    {
        if (!macro.functionLike) {
            if (pastes(macro))
                pushReplacement(pending, macro,
                                substitute(macro, {}, depth, token.token.spaceBefore));
            else
                pushBody(pending, macro, token.token.spaceBefore);
            return true;
        }
        // As in gcc, the replacements that end before the "(" are over
        // whether or not one comes.
        passEndMarkers(pending);
        if (pending.isEmpty() || !pending.last().token.isPunctuator(QLatin1String("(")))
            return false;
        QVector<QVector<Token>> arguments;
        if (readArguments(macro, pending, arguments))
            pushReplacement(pending, macro,
                            substitute(macro, arguments, depth, token.token.spaceBefore));
        return true;
    }

    bool readArguments(const CMacro& macro, QVector<Token>& pending,
                       QVector<QVector<Token>>& arguments)
    {
        pending.removeLast();
        const int count = macro.parameters.size();
        QVector<Token> current;
        int depth = 0;
        for (;;) {
            passEndMarkers(pending);
            if (pending.isEmpty()) {
                fail(QStringLiteral("%1( has no closing parenthesis").arg(macro.name));
                return false;
            }
            const Token token = pending.takeLast();
            if (token.token.isPunctuator(QLatin1String("("))) {
                ++depth;
            } else if (token.token.isPunctuator(QLatin1String(")"))) {
                if (depth == 0) {
                    arguments.append(current);
                    break;
                }
                --depth;
            } else if (token.token.isPunctuator(QLatin1String(",")) && depth == 0 &&
                       !(macro.variadic && arguments.size() == count - 1)) {
                arguments.append(current);
                current.clear();
                continue;
            }
            current.append(token);
        }
        if (count == 0 && arguments.size() == 1 && arguments.first().isEmpty())
            arguments.clear();
        // The variadic part may be left out altogether, as C23 and gcc allow.
        if (macro.variadic && arguments.size() == count - 1)
            arguments.append(QVector<Token>());
        if (arguments.size() != count) {
            fail(QStringLiteral("the call of %1 gives %2 arguments where it takes %3")
                     .arg(macro.name)
                     .arg(arguments.size())
                     .arg(count));
            return false;
        }
        return true;
    }

    // Its characters count as work: strings of strings double their
    // backslashes at each level.
    Token stringized(const QVector<Token>& argument, bool spaceBefore)
    {
        QString text = QStringLiteral("\"");
        bool first = true;
        for (const Token& token : argument) {
            if (isPlacemarker(token))
                continue;
            if (token.token.spaceBefore && !first)
                text += QLatin1Char(' ');
            first = false;
            if (token.token.kind == CToken::String || token.token.kind == CToken::Character) {
                for (const QChar c : token.token.text) {
                    if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                        text += QLatin1Char('\\');
                    text += c;
                }
            } else {
                text += token.token.text;
            }
        }
        text += QLatin1Char('"');
        spend(text.size());
        Token result;
        result.token.kind = CToken::String;
        result.token.spaceBefore = spaceBefore;
        result.token.text = text;
        return result;
    }

    // Pastes right onto the last token of output; an empty side is a
    // placemarker, which leaves the other side as it is.
    void paste(QVector<Token>& output, const QVector<Token>& right)
    {
        if (right.isEmpty())
            return;
        if (output.isEmpty() || isPlacemarker(output.last())) {
            if (!output.isEmpty())
                output.removeLast();
            output += right;
            return;
        }
        // A pasted token's characters count as work: pasting what pasting
        // made doubles them at each level.
        const Token left = output.takeLast();
        const QString text = left.token.text + right.first().token.text;
        if (!spend(text.size()))
            return;
        const QVector<CToken> made = cTokens(text);
        if (made.size() != 1) {
            fail(QStringLiteral("pasting \"%1\" and \"%2\" does not give one token")
                     .arg(left.token.text, right.first().token.text));
            return;
        }
        Token pasted;
        pasted.token = made.first();
        pasted.token.spaceBefore = left.token.spaceBefore;
        output.append(pasted);
        output += right.mid(1);
    }

    // The macro's body with its parameters replaced by the arguments: each
    // argument's macros replaced first, but not beside # or ##.
    QVector<Token> substitute(const CMacro& macro, const QVector<QVector<Token>>& arguments,
                              int depth, bool spaceBefore)
    {
        QVector<Token> output;
        QHash<int, QVector<Token>> replacedArguments;
        const QVector<CToken>& body = macro.body;
        const QLatin1String hash("#");
        const QLatin1String hashHash("##");
        // Appends the operand at body[i]: a parameter's argument (unreplaced
        // where raw, a placemarker where empty), a stringized one after #, or
        // the token itself.
        const auto appendOperand = [&](QVector<Token>& to, int& i, bool raw) {
            const CToken& token = body.at(i);
            const int parameter = parameterIndex(macro, token);
            if (token.isPunctuator(hash) && i + 1 < body.size() &&
                parameterIndex(macro, body.at(i + 1)) >= 0) {
                ++i;
                to.append(
                    stringized(arguments.at(parameterIndex(macro, body.at(i))), token.spaceBefore));
            } else if (parameter < 0) {
                to.append(Token{token, false, nullptr});
            } else if (raw) {
                to += arguments.at(parameter);
                if (arguments.at(parameter).isEmpty())
                    to.append(Token());
            } else {
                if (!replacedArguments.contains(parameter))
                    replacedArguments.insert(parameter, expand(arguments.at(parameter), depth + 1));
                to += replacedArguments.value(parameter);
            }
        };
        for (int i = 0; i < body.size() && !failed(); ++i) {
            if (body.at(i).isPunctuator(hashHash) && i + 1 < body.size()) {
                ++i;
                const int parameter = parameterIndex(macro, body.at(i));
                // gcc's ", ## __VA_ARGS__" drops the comma where no argument
                // is left for the variadic parameter.
                if (macro.variadic && parameter == macro.parameters.size() - 1 &&
                    arguments.at(parameter).isEmpty() && !output.isEmpty() &&
                    output.last().token.isPunctuator(QLatin1String(","))) {
                    output.removeLast();
                    continue;
                }
                QVector<Token> right;
                appendOperand(right, i, true);
                if (right.size() == 1 && isPlacemarker(right.first()))
                    right.clear();
                paste(output, right);
                continue;
            }
            const bool pastedNext = i + 1 < body.size() && body.at(i + 1).isPunctuator(hashHash);
            appendOperand(output, i, pastedNext);
            // An argument used many times is copied as many times: the
            // replacement may not outgrow what is left of the budget.
            if (output.size() > m_budget - m_work)
                spend(output.size());
        }
        if (failed())
            return {};
        output.erase(std::remove_if(output.begin(), output.end(), isPlacemarker), output.end());
        if (!output.isEmpty())
            output.first().token.spaceBefore = spaceBefore;
        return output;
    }

    const CMacroTable& m_macros;
    const int m_budget;
    const QSet<QString>& m_watched;
    int m_work = 0;
    // The macros whose replacements are being read, and the name asked
    // about: no macro is replaced inside its own replacement.
    QSet<QString> m_disabled;
    QString m_error;
    bool m_touched = false;
};

} // namespace

bool readCMacro(const QVector<CToken>& tokens, int from, CMacro& macro, QString& reason)
{
    macro = CMacro();
    int i = from;
    if (i >= tokens.size() || tokens.at(i).kind != CToken::Identifier) {
        reason = QStringLiteral("#define names no macro");
        return false;
    }
    macro.name = tokens.at(i++).text;
    if (macro.name == QLatin1String("defined")) {
        reason = QStringLiteral("\"defined\" cannot be a macro's name");
        return false;
    }
    // A parenthesis right after the name opens the parameters; after a
    // space it begins the body.
    if (i < tokens.size() && tokens.at(i).isPunctuator(QLatin1String("(")) &&
        !tokens.at(i).spaceBefore) {
        macro.functionLike = true;
        ++i;
        bool closed = i < tokens.size() && tokens.at(i).isPunctuator(QLatin1String(")"));
        if (closed)
            ++i;
        while (!closed && i < tokens.size()) {
            const CToken& token = tokens.at(i++);
            if (token.isPunctuator(QLatin1String("..."))) {
                macro.variadic = true;
                macro.parameters.append(QStringLiteral("__VA_ARGS__"));
            } else if (token.kind == CToken::Identifier && !macro.parameters.contains(token.text)) {
                macro.parameters.append(token.text);
                if (i < tokens.size() && tokens.at(i).isPunctuator(QLatin1String("..."))) {
                    macro.variadic = true;
                    ++i;
                }
            } else {
                break;
            }
            if (i < tokens.size() && tokens.at(i).isPunctuator(QLatin1String(")"))) {
                closed = true;
            } else if (macro.variadic || i >= tokens.size() ||
                       !tokens.at(i).isPunctuator(QLatin1String(","))) {
                break;
            }
            ++i;
        }
        if (!closed) {
            reason = QStringLiteral("the parameters of %1 are not a list of names").arg(macro.name);
            return false;
        }
    }
    macro.body = tokens.mid(i);
    if (!macro.body.isEmpty() && (macro.body.first().isPunctuator(QLatin1String("##")) ||
                                  macro.body.last().isPunctuator(QLatin1String("##")))) {
        reason = QStringLiteral("## stands at an end of the body of %1").arg(macro.name);
        return false;
    }
    for (int k = 0; macro.functionLike && k < macro.body.size(); ++k) {
        if (macro.body.at(k).isPunctuator(QLatin1String("#")) &&
            (k + 1 == macro.body.size() || parameterIndex(macro, macro.body.at(k + 1)) < 0)) {
            reason =
                QStringLiteral("# in the body of %1 comes before no parameter").arg(macro.name);
            return false;
        }
    }
    return true;
}

CExpansion expandCMacros(const QVector<CToken>& tokens, const CMacroTable& macros, int budget,
                         const QString& hidden, const QSet<QString>& watched)
{
    return Expander(macros, budget, watched).run(tokens, hidden);
}

} // namespace OxErrTool
