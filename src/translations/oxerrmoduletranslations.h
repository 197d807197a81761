#ifndef OXERR_MODULETRANSLATIONS_H
#define OXERR_MODULETRANSLATIONS_H

#include "oxerrtextfiletranslator.h"

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <map>
#include <memory>

// The translations of the installed modules into one locale: per module its
// TextContext and the translator of its TextFile, read at the first question
// about the module and kept. Modules that share a TextFile in one folder
// share its translator.
class OxErrModuleTranslations
{
public:
    explicit OxErrModuleTranslations(const QLocale& locale);

    const QLocale& locale() const { return m_locale; }

    /// The translation of source, a text of the code's module used in role
    /// (OxErrTextRole); null where there is none.
    QString translate(long code, const QString& source, const QString& role);
    /// The translation file loaded for the code's module; null when there is
    /// none.
    QString translationFile(long code);
    /// The translator of the code's module's TextFile, loaded or refused;
    /// null when the module has no catalogue that can be read or no
    /// TextContext.
    const OxErrTextFileTranslator* translator(long code);

private:
    struct Module
    {
        QString context;
        std::shared_ptr<const OxErrTextFileTranslator> translator;
    };

    /// The module's context and translator, read first when they are not
    /// kept; null, keeping nothing, when its catalogue cannot be read.
    const Module* moduleOf(quint32 moduleCode);
    std::shared_ptr<const OxErrTextFileTranslator> translatorOf(const QString& textFile,
                                                                const QString& directory);

    QLocale m_locale;
    std::map<quint32, Module> m_modules;
    // By folder and TextFile.
    std::map<QString, std::shared_ptr<const OxErrTextFileTranslator>> m_translators;
};

#endif // OXERR_MODULETRANSLATIONS_H
