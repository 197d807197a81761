/*
 * Answers questions about codes in one locale: each getter fetches the database's text, then looks
 * for its translation under the getter's role and returns the database's text where there is none.
 * Copies share one counted private object, so a catalogue read through one copy serves the others
 * too. The count is atomic, but the translations behind it have no lock, so calls on an object and
 * its copies must not overlap.
 */
#include <oxerr/oxerrtranslations.h>

#include "oxerrmoduletranslations.h"
#include "oxerrtextrole.h"

#include "model/oxerrnothrow.h"

#include <oxerr/oxerrdatabase.h>

#include <QtCore/QAtomicInt>

// What an object and its copies share: the database it answers through and
// the translations read so far.
class OxErrTranslationsPrivate
{
public:
    OxErrTranslationsPrivate(const QLocale& locale, const OxErrDataBase& database)
        : database(database), modules(locale)
    {
    }

    // The database's text, translated where a translation exists. Running
    // out of memory drops what was read and answers the database's text.
    template <typename Question>
    QString translated(long code, const QString& role, Question question)
    {
        const QString source = question(database, code);
        if (source.isEmpty())
            return source;
        const QString text = oxErrNoThrow([&] { return modules.translate(code, source, role); },
                                          [&] {
                                              // Replacing the object empties both of its maps; the
                                              // next question reads its catalogue again, for the
                                              // same locale.
                                              modules = OxErrModuleTranslations(modules.locale());
                                              return QString();
                                          });
        // Null marks a missing translation, and the caller then gets the source.
        return text.isNull() ? source : text;
    }

    // Starts at one for the object that creates this; each copy adds its own.
    QAtomicInt references{1};
    OxErrDataBase database;
    OxErrModuleTranslations modules;
};

namespace {

void release(OxErrTranslationsPrivate* d)
{
    // deref() returns false once the count reaches zero, so the last holder deletes: with two
    // copies, 2 to 1 keeps the object and 1 to 0 frees it.
    if (!d->references.deref())
        delete d;
}

} // namespace

OxErrTranslations::OxErrTranslations(const QString& language) : OxErrTranslations(QLocale(language))
{
}

OxErrTranslations::OxErrTranslations(const QLocale& locale)
    : OxErrTranslations(locale, OxErrDataBase())
{
}

OxErrTranslations::OxErrTranslations(const QLocale& locale, const OxErrDataBase& database)
    : d(new OxErrTranslationsPrivate(locale, database))
{
}

OxErrTranslations::OxErrTranslations(const OxErrTranslations& other) : d(other.d)
{
    d->references.ref();
}

OxErrTranslations& OxErrTranslations::operator=(const OxErrTranslations& other)
{
    // The new reference first, so that self-assignment keeps what is shared.
    other.d->references.ref();
    // This may delete the old private object, so d must be replaced before it is used again.
    release(d);
    d = other.d;
    return *this;
}

OxErrTranslations::~OxErrTranslations()
{
    release(d);
}

QLocale OxErrTranslations::locale() const
{
    return d->modules.locale();
}

QString OxErrTranslations::getModuleName(long code)
{
    return d->translated(code, OxErrTextRole::moduleName(),
                         [](OxErrDataBase& db, long c) { return db.getModuleName(c); });
}

QString OxErrTranslations::getSubModuleName(long code)
{
    return d->translated(code, OxErrTextRole::subModuleName(),
                         [](OxErrDataBase& db, long c) { return db.getSubModuleName(c); });
}

QString OxErrTranslations::getErrorText(long code)
{
    return d->translated(code, OxErrTextRole::errorText(),
                         [](OxErrDataBase& db, long c) { return db.getErrorText(c); });
}
