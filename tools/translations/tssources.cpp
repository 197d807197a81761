#include "tssources.h"

#include "hexcode.h"

#include "model/oxerrcodelayout.h"

#include <oxerr/oxerrrecords.h>

namespace OxErrTool {

QString tsUseIdentity(const QString& use)
{
    const QStringList words = use.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || words.first() == QLatin1String("module"))
        return use;
    return words.first() + QLatin1Char(' ') + words.last();
}

QStringList TsSources::add(const OxErrModule& module, const TsModuleLines& lines)
{
    QStringList refused;
    const quint32 moduleCode = OxErrCode::bits(module.moduleCode);
    const auto location = [&lines](int line) { return TsLocation{lines.fileName, line}; };
    const auto addUse = [&](const QString& text, const QString& use, int line) {
        addText(module.textFile, module.textContext, text, use, tsUseIdentity(use), location(line),
                refused);
    };

    addUse(module.moduleName, QStringLiteral("module %1").arg(hexCode(moduleCode)),
           lines.moduleNameLine);
    for (const OxErrSubModule& subModule : module.subModules) {
        const quint32 subModuleCode = moduleCode | OxErrCode::bits(subModule.code);
        addUse(subModule.name,
               QStringLiteral("sub-module %1 %2").arg(hexCode(subModuleCode), subModule.symbol),
               lines.defineLines.value(subModule.symbol));
    }
    for (const OxErrSubModule& subModule : module.subModules) {
        for (const OxErrSymbolText& entry : subModule.errorCodes) {
            const quint32 code = moduleCode |
                                 OxErrCode::subModuleKey(OxErrCode::bits(subModule.code)) |
                                 OxErrCode::bits(entry.code);
            addUse(entry.text, QStringLiteral("error %1 %2").arg(hexCode(code), entry.symbol),
                   lines.defineLines.value(entry.symbol));
        }
    }
    return refused;
}

void TsSources::addText(const QString& textFile, const QString& context, const QString& text,
                        const QString& use, const QString& identity, const TsLocation& location,
                        QStringList& refused)
{
    if (text.isEmpty())
        return;
    if (!fitsXml(text)) {
        refused.append(use);
        return;
    }
    TsSourceFile& file = m_files[textFile];
    auto contextIt =
        std::find_if(file.contexts.begin(), file.contexts.end(),
                     [&context](const TsSourceFile::Context& c) { return c.name == context; });
    if (contextIt == file.contexts.end())
        contextIt = file.contexts.insert(file.contexts.end(), TsSourceFile::Context{context, {}});
    QList<TsSource>& sources = contextIt->sources;
    auto source = std::find_if(sources.begin(), sources.end(),
                               [&text](const TsSource& s) { return s.text == text; });
    if (source == sources.end())
        source = sources.insert(sources.end(), TsSource{text, {}, {}, {}});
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
