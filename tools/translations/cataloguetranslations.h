#ifndef OXERR_TOOL_CATALOGUETRANSLATIONS_H
#define OXERR_TOOL_CATALOGUETRANSLATIONS_H

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <map>
#include <memory>

class OxErrModule;
class OxErrTextFileTranslator;

namespace OxErrTool {

/// The translations of catalogues' texts into one language, from the Qt
/// translation files <TextFile>_<LANG>.qm in a folder the caller names
/// (for an installed catalogue its own folder), as the application's
/// OxErrTranslations finds and reads them. Each file is loaded once.
class CatalogueTranslations
{
public:
    explicit CatalogueTranslations(const QLocale& locale);
    ~CatalogueTranslations();

    /// The translation of text (the module's name, a sub-module's name or an
    /// error text of module) in the module's TextContext, from the
    /// translation file of its TextFile in directory; null where there is
    /// none.
    QString translate(const OxErrModule& module, const QString& directory, const QString& text);
    /// The translation file of the module's TextFile in directory that was
    /// loaded; null when there is none.
    QString translationFile(const OxErrModule& module, const QString& directory);

private:
    const OxErrTextFileTranslator& translatorOf(const OxErrModule& module,
                                                const QString& directory);

    QLocale m_locale;
    std::map<QString, std::unique_ptr<OxErrTextFileTranslator>> m_translators;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_CATALOGUETRANSLATIONS_H
