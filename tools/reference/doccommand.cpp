/*
 * Gathers modules from the given sources and the installed catalogues, adds their translations
 * where a language is asked for, and writes them as one HTML page. The run function checks the
 * options first, then reads, translates, shortens the paths and writes, in that order. The list of
 * modules is changed in place from step to step, and translation needs the file paths as they were
 * read. A source that fails to read ends the run before a page is written, while a missing
 * translation only gives a warning.
 */
#include "referencecommands.h"

#include "command.h"
#include "console.h"
#include "languageoption.h"
#include "locations.h"
#include "referencepage.h"
#include "referencesources.h"

#include "oxerrtextfiletranslator.h"
#include "oxerrtextrole.h"

#include "utility/oxerrfilereplacement.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstring>

namespace OxErrTool {
namespace {

const QString OutputOption = QStringLiteral("output");
const QString TitleOption = QStringLiteral("title");
const QString LanguageOption = QStringLiteral("language");
const QString SourceRootOption = QStringLiteral("source-root");

// The translations of a module's names and texts from <TextFile>_<LANG>.qm
// beside the file it was read from, as the translation library finds them
// beside an installed catalogue. False when there is no such file, or when
// the file is refused, which is told.
bool translate(PageModule& module, const QLocale& locale, Console& console, bool& told)
{
    // Succeeds with whatever the loaded file holds, even if single texts have no translation. On
    // false, told says whether the user already knows the reason.
    const OxErrModule& record = module.record;
    OxErrTextFileTranslator translator;
    told = false;
    // Without a file there is no directory to look in; told stays false, so the caller gives its
    // own warning.
    if (module.file.isEmpty())
        return false;
    const bool loaded =
        translator.load(locale, record.textFile, QFileInfo(module.file).absolutePath());
    // Refusals are reported before the result is looked at, so the user hears of them even when
    // another file was loaded.
    for (const OxErrRefusedTranslation& refused : translator.refusedFiles()) {
        reportRefusedTranslation(console, refused.file, refused.reason);
        told = true;
    }
    if (!loaded)
        return false;
    // Stores a translation under its role and source text together, so the same words can differ
    // between a module name and an error text. A text that many codes share is looked up once it
    // is stored no more. A null translation is not stored, and the page then finds none for that
    // text.
    const auto add = [&](const QString& role, const QString& source) {
        const QString key = PageModule::translationKey(role, source);
        if (source.isEmpty() || module.translations.contains(key))
            return;
        const QString translation = translator.translate(record.textContext, source, role);
        if (!translation.isNull())
            module.translations.insert(key, translation);
    };
    add(OxErrTextRole::moduleName(), record.moduleName);
    for (const OxErrSubModule& sub : record.subModules) {
        add(OxErrTextRole::subModuleName(), sub.name);
        for (const OxErrSymbolText& entry : sub.errorCodes)
            add(OxErrTextRole::errorText(), entry.text);
    }
    return true;
}

// Writes the page through a replacement object in a fixed order: ask for a refusal, begin, write
// and flush, commit. A failure at any step is reported under the path and ends the function, so
// commit() is reached only with the whole page written.
bool writePage(const QString& path, const QByteArray& page, Console& console)
{
    OxErrFileReplacement replacement(path);
    const QString refusal = replacement.refusal();
    if (!refusal.isNull()) {
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("not written: %1").arg(refusal));
        return false;
    }
    if (!replacement.begin()) {
        // The reason comes from errno, so no call that could change it may be put between begin()
        // and this message.
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("cannot be written: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    QFile& file = replacement.device();
    // QFile buffers what it is given: a full disk may show only at the flush, so a complete
    // write() alone does not prove success.
    if (file.write(page) != page.size() || !file.flush()) {
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("cannot be written: %1").arg(file.errorString()));
        return false;
    }
    if (!replacement.commit()) {
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("cannot be written: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

// A source's path as the page shows it: relative to root where the file lies
// below it, as a compiler's -ffile-prefix-map makes its paths, so that a page
// is the same on every build machine; as given where it lies elsewhere.
QString shownSourcePath(const QString& file, const QString& root)
{
    // Neither an empty name nor standard input is a path, and making one absolute would invent a
    // file in the current directory.
    if (file.isEmpty() || file == QLatin1String("<stdin>"))
        return file;
    // Both made absolute alike (on Windows the same drive for a path
    // without one).
    const QString relative = QDir(QFileInfo(root).absoluteFilePath())
                                 .relativeFilePath(QFileInfo(file).absoluteFilePath());
    // With root /src, /src/axis/a.h becomes "axis/a.h", while /lib/b.h becomes "../lib/b.h" and is
    // returned as given. Testing for "../" rather than ".." keeps a file below root whose name
    // merely starts with two dots. The path stays absolute where no relative one exists, as
    // between two Windows drives.
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(relative))
        return file;
    return relative;
}

// Returns a usage error before any source is read when the options do not hold, and InputError
// when reading or writing fails.
Status run(const Invocation& invocation, Console& console)
{
    // A null language means that no translation was asked for; the steps below and the page itself
    // test for just that.
    QString language = invocation.options.value(LanguageOption);
    QLocale locale;
    QString problem;
    if (!language.isNull() && !shownLanguageLocale(language, locale, problem))
        return console.usageError(QStringLiteral("doc"), problem);
    const QString output = invocation.options.value(OutputOption);
    if (output.isEmpty())
        return console.usageError(QStringLiteral("doc"),
                                  QStringLiteral("missing -o FILE.html (where to write the page)"));
    // Naming a location adds the installed catalogues to the sources given. Sources alone leave
    // them out, and a call with neither reads the installed ones.
    const bool installed = invocation.options.isSet(QStringLiteral("base")) ||
                           invocation.options.isSet(QStringLiteral("appl")) ||
                           invocation.arguments.isEmpty();
    QList<PageModule> modules;
    // A failure is kept in ok rather than returned at once, so the problems of the remaining input
    // are reported in the same run.
    bool ok = readSources(invocation.arguments, modules, console);
    if (installed) {
        // The locations must be applied before installedModules(), which takes no argument to
        // learn them from.
        applyLocationOptions(invocation.options);
        const QList<PageModule> found = installedModules();
        // Finding nothing is told but is no error: the page is still written, with no modules if
        // no source gave one.
        if (found.isEmpty())
            console.message(QStringLiteral("no compiled catalogues found in \"base\" or \"appl\""));
        modules += found;
    }
    if (!ok)
        return InputError;
    if (!language.isNull()) {
        // By reference, since translate() fills the module's own translations. The warning is left
        // out where a refused file was already reported, which would otherwise give two messages
        // for one cause.
        for (PageModule& module : modules) {
            bool told = false;
            if (!translate(module, locale, console, told) && !told)
                console.diagnostic(module.file, 0, QStringLiteral("warning"),
                                   QStringLiteral("no translation into '%1' beside it (%2_%1.qm); "
                                                  "its texts are shown untranslated")
                                       .arg(language, module.record.textFile));
        }
    }
    // Must follow the translation step, which searches the directory of module.file: a shortened
    // path would be resolved against the current directory instead.
    if (invocation.options.isSet(SourceRootOption)) {
        const QString root = invocation.options.value(SourceRootOption);
        for (PageModule& module : modules)
            module.file = shownSourcePath(module.file, root);
    }
    // Testing isSet() rather than the value lets a title given as empty stay empty.
    const QString title = invocation.options.isSet(TitleOption)
                              ? invocation.options.value(TitleOption)
                              : QStringLiteral("Error catalogue");
    return writePage(output, referencePage(title, modules, language), console) ? Success
                                                                               : InputError;
}

} // namespace

Command docCommand()
{
    Command command;
    command.name = QStringLiteral("doc");
    command.summary = QStringLiteral("Write a searchable HTML reference of catalogues.");
    command.description = QStringLiteral(
        "A SOURCE is a header or a compiled catalogue (told apart by content), or a\n"
        "directory of headers, of compiled catalogues, or of an installation with 'base'\n"
        "and 'appl'; without a SOURCE, and with --base or --appl, the installed\n"
        "catalogues are read as lookup reads them. The page is one file that needs\n"
        "nothing else and works offline: every module, sub-module and code (hexadecimal,\n"
        "signed decimal, symbol, text, and header and line where read from a header),\n"
        "a search that answers as one types (a code in any spelling, a symbol with * and\n"
        "?, or words of the texts), links to each module, and a print layout. The URL\n"
        "fragment #0x80400401 opens the page at that code. With --language, each name\n"
        "and text is shown beside its translation from <TextFile>_<LANG>.qm next to the\n"
        "module's file (as the application's translations are found next to its\n"
        "catalogues). A source with errors writes no page and makes the exit status 1.");
    // The names are the constants that run() reads, so both change together. Although the output
    // option is marked as required, run() tests its value too, which also catches an empty file
    // name.
    command.options =
        QList<CommandOption>{
            CommandOption(QCommandLineOption({QStringLiteral("o"), OutputOption},
                                             QStringLiteral("Write the page to FILE."),
                                             QStringLiteral("FILE")))
                .required()
                .shownAs(QStringLiteral("FILE.html")),
            QCommandLineOption(TitleOption,
                               QStringLiteral("The page's title (default \"Error catalogue\")."),
                               QStringLiteral("TEXT")),
            QCommandLineOption(SourceRootOption,
                               QStringLiteral("Show the paths of sources below DIR relative to "
                                              "it, so that the page is the same on every "
                                              "machine."),
                               QStringLiteral("DIR")),
            shownLanguageOption(
                QStringLiteral("Show the texts translated into LANG beside them."))} +
        locationOptions();
    command.arguments = {CommandArgument::anyNumber(QStringLiteral("SOURCE"))};
    command.run = run;
    return command;
}

} // namespace OxErrTool
