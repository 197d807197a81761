#ifndef OXERR_TOOL_SHOWNLANGUAGE_H
#define OXERR_TOOL_SHOWNLANGUAGE_H

#include "oxerrmoduletranslations.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace OxErrTool {

class Console;

/// The translations that --language asks a command to show texts in (null
/// without the option). False after the usage error is told.
bool askedTranslations(const QCommandLineParser& options, const QString& command, Console& console,
                       std::unique_ptr<OxErrModuleTranslations>& translations);

/// Tells each translation file that is refused once a run, with its reason.
class RefusedTranslationTeller
{
public:
    /// Tells the refused files of the code's module not told before.
    void tell(OxErrModuleTranslations& translations, long code, Console& console);

private:
    QSet<QString> m_told;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_SHOWNLANGUAGE_H
