/*
 * Gathers the texts of modules into one tree: text file, context, source. add() walks a module and
 * passes each text to addText(), which finds or creates the place for it and merges a repeated
 * text of the same role into the source already there. m_contexts and the hashes in each context
 * hold list positions, so contexts and sources may be appended but not removed or reordered. The
 * order of the add() calls therefore sets the order of contexts and sources.
 */
#include "tssources.h"

#include "hexcode.h"

#include "model/oxerrcodelayout.h"

#include "oxerrtextrole.h"

#include <oxerr/oxerrrecords.h>

namespace OxErrTool {

QString tsUseIdentity(const QString& use)
{
    const QStringList words = use.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A module's use ends in its code, which is all that identifies it, so it stays whole. For a
    // sub-module with an empty symbol, the last word is the code, and that becomes its identity.
    if (words.size() < 2 || words.first() == QLatin1String("module"))
        return use;
    return words.first() + QLatin1Char(' ') + words.last();
}

QStringList TsSources::add(const OxErrModule& module, const TsModuleLines& lines)
{
    QStringList refused;
    const quint32 moduleCode = OxErrCode::bits(module.moduleCode);
    const auto location = [&lines](int line) { return TsLocation{lines.fileName, line}; };
    const auto addUse = [&](const QString& role, const QString& text, const QString& use,
                            int line) {
        addText(module.textFile, module.textContext, role, text, use, tsUseIdentity(use),
                location(line), refused);
    };

    addUse(OxErrTextRole::moduleName(), module.moduleName,
           QStringLiteral("module %1").arg(hexCode(moduleCode)), lines.moduleNameLine);
    for (const OxErrSubModule& subModule : module.subModules) {
        const quint32 subModuleCode = moduleCode | OxErrCode::bits(subModule.code);
        addUse(OxErrTextRole::subModuleName(), subModule.name,
               QStringLiteral("sub-module %1 %2").arg(hexCode(subModuleCode), subModule.symbol),
               lines.defineLines.value(subModule.symbol));
    }
    // A second loop, so that all sub-module names come before the first error text in the context.
    for (const OxErrSubModule& subModule : module.subModules) {
        for (const OxErrSymbolText& entry : subModule.errorCodes) {
            // The code appears only in the use; the identity drops it, so an entry that is
            // renumbered but keeps its symbol still matches its old message.
            const quint32 code = moduleCode |
                                 OxErrCode::subModuleKey(OxErrCode::bits(subModule.code)) |
                                 OxErrCode::bits(entry.code);
            addUse(OxErrTextRole::errorText(), entry.text,
                   QStringLiteral("error %1 %2").arg(hexCode(code), entry.symbol),
                   lines.defineLines.value(entry.symbol));
        }
    }
    return refused;
}

void TsSources::addText(const QString& textFile, const QString& context, const QString& role,
                        const QString& text, const QString& use, const QString& identity,
                        const TsLocation& location, QStringList& refused)
{
    // An empty text is skipped without being reported as refused.
    if (text.isEmpty())
        return;
    // Tested before m_files is touched, so a refused text creates no file or context. It also
    // means an accepted text holds no U+0001, the separator in the keys below.
    if (!fitsXml(text)) {
        refused.append(use);
        return;
    }
    // Found through hashes: a catalogue of many texts costs its size.
    TsSourceFile& file = m_files[textFile];
    const QString contextKey = textFile + QLatin1Char('\x01') + context;
    auto contextAt = m_contexts.constFind(contextKey);
    if (contextAt == m_contexts.constEnd()) {
        file.contexts.append(TsSourceFile::Context{context, {}, {}, {}});
        contextAt = m_contexts.insert(contextKey, file.contexts.size() - 1);
    }
    TsSourceFile::Context& place = file.contexts[contextAt.value()];
    QList<TsSource>& sources = place.sources;
    const QString key = role + QLatin1Char('\x01') + text;
    auto at = place.byRoleAndText.constFind(key);
    if (at == place.byRoleAndText.constEnd()) {
        QList<int>& ofText = place.byText[text];
        sources.append(TsSource{text, role, QString(), {}, {}, {}});
        ofText.append(sources.size() - 1);
        at = place.byRoleAndText.insert(key, sources.size() - 1);
        // A text of a second role: each of its sources is told apart by
        // its role.
        if (ofText.size() == 2)
            sources[ofText.first()].comment = sources.at(ofText.first()).role;
        // Example: a text first seen as a sub-module name has an empty comment. When it returns as
        // an error text, the list reaches two, so the first source gets its role as comment and
        // the new one gets its own. A third role needs only its own comment set.
        if (ofText.size() >= 2)
            sources.last().comment = role;
    }
    // Taken only after the append above, which may move the list's elements.
    auto source = sources.begin() + at.value();
    if (!source->uses.contains(use))
        source->uses.append(use);
    if (!source->identities.contains(identity))
        source->identities.append(identity);
    // lupdate names a line with every location; a use without one (the
    // global sub-module's name, which no line of the header holds) has none.
    if (!location.fileName.isEmpty() && location.line > 0) {
        const bool known = std::any_of(
            source->locations.begin(), source->locations.end(), [&location](const TsLocation& l) {
                return l.fileName == location.fileName && l.line == location.line;
            });
        if (!known)
            source->locations.append(location);
    }
}

} // namespace OxErrTool
