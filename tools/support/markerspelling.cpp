/*
 * Compares words with the table of header keywords and phrases a hint for one that is not in it.
 * describeUnknownKeyword asks nearKeyword first and looks for a keyword with letters appended only
 * when that finds nothing. It expects a word that isKeyword rejects, since an exact keyword would
 * be suggested for itself.
 */
#include "markerspelling.h"

#include "header/oxerrheaderformat.h"

#include <QtCore/QVector>

#include <algorithm>

using namespace OxErrHeaderFormat;

namespace OxErrTool {
namespace {

// Letters to change, add or drop to turn one word into the other, ignoring case.
int editDistance(const QString& a, const QString& b)
{
    // Only one row of the distance table is kept: after round i, row[j] is the cost of turning the
    // first i letters of a into the first j of b. Two swapped letters cost 2.
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            const bool same = a.at(i - 1).toLower() == b.at(j - 1).toLower();
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

QString nearKeyword(const QString& word)
{
    for (const QLatin1String& known : Keywords) {
        // The whole table is first searched for a mere difference in case, or an earlier keyword
        // two letters off could win.
        if (word.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    }
    for (const QLatin1String& known : Keywords) {
        // A keyword of five letters or more allows two edits. The first keyword within its
        // allowance is returned, not the closest.
        const int allowed = known.size() > 4 ? 2 : 1;
        if (editDistance(word, known) <= allowed)
            return known;
    }
    return QString();
}

bool isKeyword(const QString& word)
{
    return std::find(std::begin(Keywords), std::end(Keywords), word) != std::end(Keywords);
}

QString describeUnknownKeyword(const QString& keyword)
{
    const QString near = nearKeyword(keyword);
    if (!near.isNull())
        return QStringLiteral("marker keyword '%1' has no effect; did you mean '%2'? (keywords "
                              "are case-sensitive)")
            .arg(keyword, near);
    for (const QLatin1String& known : Keywords) {
        // Three letters appended to a five-letter keyword make three edits, more than nearKeyword
        // allows for it.
        if (keyword.startsWith(known, Qt::CaseInsensitive))
            return QStringLiteral("marker keyword '%1' has no effect (the keyword is '%2' with "
                                  "more letters after it)")
                .arg(keyword, known);
    }
    return QStringLiteral("unknown marker keyword '%1' has no effect").arg(keyword);
}

} // namespace OxErrTool
