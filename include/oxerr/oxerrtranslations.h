#ifndef OXERR_OXERRTRANSLATIONS_H
#define OXERR_OXERRTRANSLATIONS_H

#include <oxerr/oxerrtranslationsglobal.h>

#include <QtCore/QLocale>
#include <QtCore/QString>

class OxErrDataBase;
class OxErrTranslationsPrivate;

/// The texts of error codes in the operator's language, from the Qt
/// translation files (*.qm) installed beside the compiled catalogues.
///
/// Answers through an OxErrDataBase: where the database answers null, so does
/// this; otherwise the answer is the translation of the database's text in the
/// module's TextContext, from the file <TextFile>_<language>.qm in the folder
/// of the module's catalogue, or the database's own text where there is none.
/// The language falls back as QTranslator::load(const QLocale&, ...) does
/// (de_AT, then de). A missing, damaged or foreign translation file means the
/// catalogue's texts; nothing throws. A module's TextFile and TextContext cost
/// one read of its catalogue and its translation file one load, each at the
/// first question about the module, kept for the life of the object and its
/// copies. Copies share what was read; an object and its copies are used by
/// one thread at a time, as the database is.
class OXERR_TRANSLATIONS_EXPORT OxErrTranslations
{
public:
    /// Texts in language ("de", "de_AT", "pt-BR"), as QLocale reads the name,
    /// from a database of its own.
    explicit OxErrTranslations(const QString& language);
    /// Texts in the locale's languages, from a database of its own.
    explicit OxErrTranslations(const QLocale& locale);
    /// Texts in the locale's languages, answered through database (a copy of
    /// it, sharing its module cache).
    OxErrTranslations(const QLocale& locale, const OxErrDataBase& database);
    /// Shares other's database and what it has read.
    OxErrTranslations(const OxErrTranslations& other);
    /// From now on shares other's database and what it has read.
    OxErrTranslations& operator=(const OxErrTranslations& other);
    virtual ~OxErrTranslations();

    /// The locale whose languages are looked for.
    QLocale locale() const;

    /// Name of the code's module, translated where a translation exists.
    QString getModuleName(long code);
    /// Name of the code's sub-module, translated where a translation exists.
    QString getSubModuleName(long code);
    /// Text of the code's entry (else of the global sub-module's entry),
    /// translated where a translation exists.
    QString getErrorText(long code);

private:
    OxErrTranslationsPrivate* d;
};

#endif // OXERR_OXERRTRANSLATIONS_H
