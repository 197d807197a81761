/*
 * Folds text into a common search form and tests catalogue entries against patterns. The
 * constructor sorts the patterns once into anchored expressions and folded words, and matches()
 * then folds the entry the same way before it compares words. The folding table serves a searcher
 * that has only lower case to start from.
 */
#include "codepattern.h"

#include <QtCore/QMap>
#include <QtCore/QVector>

#include <algorithm>

namespace OxErrTool {

QString foldedForSearch(const QString& text)
{
    // Decomposing comes first: "ü" as one character is no mark, and only as "u" plus a diaeresis
    // can the loop drop the accent.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            result += c;
    }
    return result.toCaseFolded();
}

QList<QPair<uint, uint>> foldingApartFromLowerCase()
{
    // Keyed by lower case, so the result comes out sorted and letters sharing a lower case give
    // one pair. Final sigma, for example, is its own lower case but folds to the ordinary sigma:
    // (0x3C2, 0x3C3).
    QMap<uint, uint> pairs;
    for (uint c = 0; c <= QChar::LastValidCodePoint; ++c) {
        // Only letters with a case can differ; the rest is skipped cheaply.
        if (QChar::isSurrogate(c) || (QChar::toLower(c) == c && QChar::toCaseFolded(c) == c) ||
            QChar::isMark(c))
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        // A character that decomposes cannot stand in a decomposed text, so it needs no pair.
        if (text.normalized(QString::NormalizationForm_D) != text)
            continue;
        const QVector<uint> lower = text.toLower().toUcs4();
        const QVector<uint> folded = text.toCaseFolded().toUcs4();
        if (lower != folded && lower.size() == 1 && folded.size() == 1)
            pairs.insert(lower.first(), folded.first());
    }
    QList<QPair<uint, uint>> result;
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it)
        result.append({it.key(), it.value()});
    return result;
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
            // "not ready" becomes two words that may stand apart and in either order; a blank
            // pattern adds none.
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
    // all_of is true for an empty list, so without this test a search by wildcards alone would
    // match every entry.
    if (m_words.isEmpty())
        return false;
    // The line break keeps a word from matching across the end of the symbol and the start of the
    // text.
    const QString haystack = foldedForSearch(symbol) + QLatin1Char('\n') + foldedForSearch(text);
    return std::all_of(m_words.begin(), m_words.end(),
                       [&haystack](const QString& word) { return haystack.contains(word); });
}

} // namespace OxErrTool
