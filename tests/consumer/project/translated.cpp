// Prints the text of an error code in a language, as an operator's screen
// shows it: translated from the .qm files beside the catalogues where a
// translation exists, else the catalogue's text. Exits 1 for an unknown
// code.
#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrtranslations.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: oxerr_consumer_translated LANGUAGE CODE\n");
        return 2;
    }
    // The application's database answers the untranslated questions too.
    OxErrDataBase database;
    OxErrTranslations translations(QLocale(QString::fromLocal8Bit(argv[1])), database);
    // The code's 32 bits, also where long has 32.
    const long code = long(qint32(quint32(std::strtoul(argv[2], nullptr, 0))));
    const QString text = translations.getErrorText(code);
    if (text.isNull() || database.getErrorSymbol(code).isNull())
        return 1;
    std::printf("%s\n", text.toUtf8().constData());
    return 0;
}
