/*
 * Defines the "doc" command, which gathers modules from the named sources, from the installed
 * catalogues or from both, and writes them as one HTML page. run() decides what to read, collects
 * it in one list and builds the page in memory. writePage() then puts it in place through a file
 * replacement, whose steps are refusal, begin, write and commit.
 */
#include "command.h"
#include "console.h"
#include "locations.h"
#include "referencepage.h"
#include "referencesources.h"

#include "utility/oxerrfilereplacement.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>

namespace OxErrTool {
namespace {

const QString OutputOption = QStringLiteral("o");
const QString TitleOption = QStringLiteral("title");

bool writePage(const QString& path, const QByteArray& page, Console& console)
{
    OxErrFileReplacement replacement(path);
    // A null string means there is no objection to replacing the file; any other value is the
    // reason, and is asked for before anything is begun.
    const QString refusal = replacement.refusal();
    if (!refusal.isNull()) {
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("not written: %1").arg(refusal));
        return false;
    }
    if (!replacement.begin()) {
        // The reason comes from errno, so nothing that could change it may be put between the
        // failed begin() and this message. The same holds for commit() below.
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("cannot be written: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    QFile& file = replacement.device();
    // A short write counts as a failure. The flush pushes out what QFile still buffers, so that a
    // full disk, for instance, shows up before the commit.
    if (file.write(page) != page.size() || !file.flush()) {
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("cannot be written: %1").arg(file.errorString()));
        return false;
    }
    // Reached only with the whole page written and flushed; each failure above returns without
    // committing.
    if (!replacement.commit()) {
        console.diagnostic(path, 0, QStringLiteral("error"),
                           QStringLiteral("cannot be written: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

Status run(const Invocation& invocation, Console& console)
{
    const QString output = invocation.options.value(OutputOption);
    // value() is empty both when -o is missing and when its FILE is empty, so one check covers the
    // two.
    if (output.isEmpty())
        return console.usageError(QStringLiteral("doc"),
                                  QStringLiteral("missing -o FILE.html (where to write the page)"));
    // With only "a.h" as argument, just that header is read; adding --base DIR reads the installed
    // catalogues as well; with no SOURCE they are read in any case.
    const bool installed = invocation.options.isSet(QStringLiteral("base")) ||
                           invocation.options.isSet(QStringLiteral("appl")) ||
                           invocation.arguments.isEmpty();
    QList<PageModule> modules;
    bool ok = readSources(invocation.arguments, modules, console);
    if (installed) {
        applyLocationOptions(invocation.options);
        const QList<PageModule> found = installedModules();
        if (found.isEmpty())
            console.message(QStringLiteral("no compiled catalogues found in \"base\" or \"appl\""));
        // Installed modules come after those of the sources, and the page keeps this order.
        modules += found;
    }
    // Tested only now, so that a run with a faulty source still tells whether installed catalogues
    // were found. No page is written, so an existing one stays untouched.
    if (!ok)
        return InputError;
    // The default applies only when --title is absent; an empty TEXT gives an empty title.
    const QString title = invocation.options.isSet(TitleOption)
                              ? invocation.options.value(TitleOption)
                              : QStringLiteral("Error catalogue");
    return writePage(output, referencePage(title, modules), console) ? Success : InputError;
}

} // namespace

Command docCommand()
{
    Command command;
    command.name = QStringLiteral("doc");
    command.syntax =
        QStringLiteral("-o FILE.html [--title TEXT] [--base DIR]... [--appl DIR]... [SOURCE...]");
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
        "fragment #0x80400401 opens the page at that code. A source with errors writes\n"
        "no page and makes the exit status 1.");
    command.options =
        QList<QCommandLineOption>{
            QCommandLineOption(OutputOption, QStringLiteral("Write the page to FILE."),
                               QStringLiteral("FILE")),
            QCommandLineOption(TitleOption,
                               QStringLiteral("The page's title (default \"Error catalogue\")."),
                               QStringLiteral("TEXT"))} +
        locationOptions();
    command.argumentName = QStringLiteral("SOURCE");
    command.run = run;
    return command;
}

} // namespace OxErrTool
