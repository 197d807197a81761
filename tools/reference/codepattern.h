#ifndef OXERR_TOOL_CODEPATTERN_H
#define OXERR_TOOL_CODEPATTERN_H

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace OxErrTool {

/// A text as a search compares it: decomposed, without its combining marks,
/// case-folded ("Überström" and "uberstrom" compare equal).
QString foldedForSearch(const QString& text);

/// Where foldedForSearch's case folding is not the lower case: for each code
/// point that can stand in a decomposed text without its marks and whose
/// folding differs from its lower case, the pair (lower case, folded), in
/// code point order of the lower case. A text in lower case with these
/// replaced is folded as foldedForSearch folds it; the reference page's
/// script folds so, on its browser's lower case.
QList<QPair<uint, uint>> foldingApartFromLowerCase();

/// What "find" and the reference page look for. A pattern with '*' or '?' is
/// a wildcard over the whole symbol (any case); every other pattern is a word
/// that the symbol or the text must hold (any case, any accents). An entry
/// matches when its symbol matches one of the wildcards, or when it holds
/// every word.
class CodePattern
{
public:
    explicit CodePattern(const QStringList& patterns);

    bool matches(const QString& symbol, const QString& text) const;

private:
    QList<QRegularExpression> m_wildcards;
    QStringList m_words;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_CODEPATTERN_H
