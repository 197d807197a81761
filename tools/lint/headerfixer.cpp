#include "headerfixer.h"

#include "cheadermodel.h"
#include "headerlines.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <algorithm>

namespace OxErrTool {
namespace {

struct Line
{
    QByteArray text;
    // The line break after it as it was: "\n", "\r\n" or none at the end.
    QByteArray end;
};

QList<Line> splitLines(const QByteArray& content)
{
    QList<Line> lines;
    int from = 0;
    while (from < content.size()) {
        const int newline = content.indexOf('\n', from);
        Line line;
        if (newline < 0) {
            line.text = content.mid(from);
            from = content.size();
        } else {
            line.text = content.mid(from, newline - from);
            line.end = "\n";
            from = newline + 1;
        }
        if (line.text.endsWith('\r')) {
            line.text.chop(1);
            line.end.prepend('\r');
        }
        lines << line;
    }
    return lines;
}

struct Replacement
{
    int start;
    int length;
    QString text;
};

} // namespace

FixedHeader fixHeader(const QByteArray& content, const QList<Diagnostic>& findings,
                      const FixChoices& choices)
{
    const ValueReading reading = choices.reading;
    FixedHeader result;
    QList<Line> lines = splitLines(content);
    QMap<int, QList<Replacement>> replacements;
    // Line to move (0-based) to the line it goes after (0-based), in order.
    QMap<int, QList<int>> movedAfter;
    QList<int> moved;
    for (const Diagnostic& d : findings) {
        if (d.fix.action == Fix::None || d.line <= 0 || d.line > lines.size())
            continue;
        if (d.fix.action == Fix::MoveAfter) {
            const int companion = d.fix.companion - 1;
            if (d.fix.target <= 0 || d.fix.target > lines.size() || moved.contains(d.line - 1) ||
                companion >= lines.size() || (companion >= 0 && moved.contains(companion))) {
                ++result.skipped;
                continue;
            }
            // The alias's text goes along as a plain comment.
            if (companion >= 0) {
                QByteArray& text = lines[companion].text;
                const int marker = text.indexOf("//**");
                const int colon = text.indexOf(':', marker);
                if (marker >= 0 && colon > marker)
                    text.replace(marker, colon + 1 - marker, "// ");
                movedAfter[d.fix.target - 1] << companion;
                moved << companion;
            }
            movedAfter[d.fix.target - 1] << d.line - 1;
            moved << d.line - 1;
            ++result.made;
            continue;
        }
        QString text = d.fix.replacement;
        if (d.fix.changesCMeaning()) {
            if (!choices.changeCTypes) {
                ++result.keptCMeaning;
                continue;
            }
            result.cChanges << d.fix.cChange;
        }
        if (d.fix.needsChoice()) {
            if (reading == ValueReading::Unchosen) {
                ++result.unchosen;
                continue;
            }
            if (reading == ValueReading::Hexadecimal)
                text = d.fix.hexReplacement;
        }
        replacements[d.line - 1] << Replacement{d.fix.start, d.fix.length, text};
    }
    for (auto it = replacements.begin(); it != replacements.end(); ++it) {
        Line& line = lines[it.key()];
        QString text = QString::fromUtf8(line.text);
        // Only a line that reads back to its bytes is changed in characters.
        if (text.toUtf8() != line.text) {
            result.skipped += it->size();
            continue;
        }
        int leading = 0;
        while (leading < text.size() && text.at(leading).isSpace())
            ++leading;
        QList<Replacement>& list = *it;
        std::sort(list.begin(), list.end(),
                  [](const Replacement& a, const Replacement& b) { return a.start > b.start; });
        int limit = text.size();
        for (const Replacement& r : qAsConst(list)) {
            const int at = leading + r.start;
            if (at + r.length > limit || at < 0) {
                ++result.skipped;
                continue;
            }
            text.replace(at, r.length, r.text);
            limit = at;
            ++result.made;
        }
        line.text = text.toUtf8();
    }
    QByteArray out;
    out.reserve(content.size() + 64);
    for (int i = 0; i < lines.size(); ++i) {
        if (moved.contains(i))
            continue;
        const QList<int> after = movedAfter.value(i);
        const QByteArray& end = lines.at(i).end;
        out += lines.at(i).text + (end.isEmpty() && !after.isEmpty() ? QByteArray("\n") : end);
        for (int index : after) {
            const Line& line = lines.at(index);
            // A last line without a break gets one where it moves up.
            out += line.text + (line.end.isEmpty() ? QByteArray("\n") : line.end);
        }
    }
    result.content = out;
    return result;
}

namespace {

// The defines whose value or sign in C changes beside those the fixes name
// (an alias of one, an expression using one, a decimal-looking value read
// as hexadecimal): C's value of every define of the fixed header is
// compared with the original's.
QStringList changesAlong(const QByteArray& original, const QByteArray& fixed,
                         const QStringList& named)
{
    QSet<QString> told;
    for (const QString& change : named)
        told.insert(change.section(QLatin1Char(' '), 0, 0));
    // A symbol means what its last define in the groups that #if keeps
    // gives it: what a program that includes the header sees.
    const auto lastDefines = [](const CHeaderModel& model) {
        QHash<QString, CMeaning> meanings;
        QStringList order;
        for (const CDefine& define : model.objectDefines()) {
            if (!define.active || !model.isDefined(define.symbol))
                continue;
            if (!meanings.contains(define.symbol))
                order << define.symbol;
            meanings.insert(define.symbol, model.defineAt(define.line));
        }
        return qMakePair(order, meanings);
    };
    const auto before = lastDefines(CHeaderModel(headerLines(original)));
    const auto after = lastDefines(CHeaderModel(headerLines(fixed)));
    QStringList changes;
    for (const QString& symbol : before.first) {
        if (told.contains(symbol))
            continue;
        const CMeaning was = before.second.value(symbol);
        const CMeaning is = after.second.value(symbol);
        if (!was.known || (is.known && is.value.toSigned() == was.value.toSigned() &&
                           is.value.isSigned() == was.value.isSigned()))
            continue;
        told.insert(symbol);
        changes << (is.known ? QStringLiteral("%1 changes in C from the %2 %3 to the %4 %5")
                                   .arg(symbol, was.value.typeName(), was.value.decimalText(),
                                        is.value.typeName(), is.value.decimalText())
                             : QStringLiteral("%1 changes in C from the %2 %3 to no value C knows")
                                   .arg(symbol, was.value.typeName(), was.value.decimalText()));
    }
    return changes;
}

} // namespace

// Each round makes every fix its check names; a second round finds the few
// that only a mended line shows. The bound keeps a crafted header from
// costing more.
constexpr int MaxRounds = 8;

FixedHeader fixHeaderCompletely(const HeaderDiagnosis& diagnosis, const QString& name,
                                const FixChoices& choices, HeaderDiagnosis& left)
{
    FixedHeader fixed;
    fixed.content = diagnosis.content;
    left = diagnosis;
    int made = 0;
    QStringList cChanges;
    for (int round = 0; round < MaxRounds; ++round) {
        fixed = fixHeader(fixed.content, left.diagnostics, choices);
        made += fixed.made;
        cChanges += fixed.cChanges;
        OxErrHeaderFileParser check;
        left = diagnoseHeaderText(fixed.content, name, check);
        if (fixed.made == 0)
            break;
    }
    fixed.made = made;
    if (made > 0)
        cChanges += changesAlong(diagnosis.content, fixed.content, cChanges);
    fixed.cChanges = cChanges;
    return fixed;
}

} // namespace OxErrTool
