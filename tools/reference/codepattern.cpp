#include "codepattern.h"

#include <algorithm>

namespace OxErrTool {

QString foldedForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            result += c;
    }
    return result.toCaseFolded();
}

CodePattern::CodePattern(const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        if (pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'))) {
            // Only '*' and '?' are special: a symbol may hold '[' or '\'.
            QString expression;
            for (const QChar c : pattern) {
                if (c == QLatin1Char('*'))
                    expression += QLatin1String(".*");
                else if (c == QLatin1Char('?'))
                    expression += QLatin1Char('.');
                else
                    expression += QRegularExpression::escape(QString(c));
            }
            m_wildcards.append(
                QRegularExpression(QRegularExpression::anchoredPattern(expression),
                                   QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::DotMatchesEverythingOption));
        } else {
            for (const QString& word : pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                m_words.append(foldedForSearch(word));
        }
    }
}

bool CodePattern::matches(const QString& symbol, const QString& text) const
{
    for (const QRegularExpression& wildcard : m_wildcards) {
        if (wildcard.match(symbol).hasMatch())
            return true;
    }
    if (m_words.isEmpty())
        return false;
    const QString haystack = foldedForSearch(symbol) + QLatin1Char('\n') + foldedForSearch(text);
    return std::all_of(m_words.begin(), m_words.end(),
                       [&haystack](const QString& word) { return haystack.contains(word); });
}

} // namespace OxErrTool
