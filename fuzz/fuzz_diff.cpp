// Two catalogue sets from arbitrary bytes through diff: the input is the
// headers of the old set, a NUL byte and those of the new one, the headers of
// a set apart by form feeds. A header with errors stays out of its set, as
// diff refuses it. A set compared with itself differs in nothing; the
// comparison the other way round mirrors the first; the listing and the JSON
// tell of every module that differs, and the JSON parses.

#include "cataloguediff.h"
#include "cataloguediffoutput.h"
#include "catalogueset.h"
#include "console.h"
#include "fuzzsupport.h"
#include "headerdiagnosis.h"
#include "output.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTextStream>

using namespace OxErrFuzz;
using namespace OxErrTool;

namespace {

// Headers per set: enough for two to claim one module code and a third.
constexpr int MaxHeaders = 3;

// A fresh folder holding the headers of one side that have no errors.
QString writeSide(const QString& name, const QByteArray& side)
{
    const QString folder = scratchPath(name);
    QDir(folder).removeRecursively();
    OXERR_FUZZ_CHECK(QDir().mkpath(folder));
    const QList<QByteArray> headers = side.split('\f');
    for (int i = 0; i < headers.size() && i < MaxHeaders; ++i) {
        OxErrHeaderFileParser parser;
        const QString fileName = QStringLiteral("side%1_errors.h").arg(i);
        if (diagnoseHeaderText(headers.at(i), fileName, parser).hasErrors())
            continue;
        writeFile(QDir(folder).filePath(fileName), headers.at(i));
    }
    return folder;
}

CodeDifference::Kind mirrored(CodeDifference::Kind kind)
{
    switch (kind) {
    case CodeDifference::Added:
        return CodeDifference::Removed;
    case CodeDifference::Removed:
        return CodeDifference::Added;
    case CodeDifference::HidesGlobal:
        return CodeDifference::FromGlobal;
    case CodeDifference::FromGlobal:
        return CodeDifference::HidesGlobal;
    case CodeDifference::Changed:
        break;
    }
    return CodeDifference::Changed;
}

// Added and removed swap, and so do taking over from the global sub-module
// and handing a code back to it; changes stay changes.
void checkMirrored(const CatalogueDifference& forth, const CatalogueDifference& back)
{
    OXERR_FUZZ_CHECK(forth.modules.size() == back.modules.size());
    for (int m = 0; m < forth.modules.size(); ++m) {
        const ModuleDifference& a = forth.modules.at(m);
        const ModuleDifference& b = back.modules.at(m);
        OXERR_FUZZ_CHECK(a.moduleCode == b.moduleCode);
        OXERR_FUZZ_CHECK(a.oldName == b.newName && a.newName == b.oldName);
        const int kinds[] = {ModuleDifference::Removed, ModuleDifference::Added,
                             ModuleDifference::Changed};
        OXERR_FUZZ_CHECK(b.kind == kinds[a.kind]);
        OXERR_FUZZ_CHECK(a.subModules.size() == b.subModules.size());
        for (int s = 0; s < a.subModules.size(); ++s) {
            OXERR_FUZZ_CHECK(a.subModules.at(s).key == b.subModules.at(s).key);
            OXERR_FUZZ_CHECK(int(b.subModules.at(s).kind) == kinds[a.subModules.at(s).kind]);
        }
        OXERR_FUZZ_CHECK(a.codes.size() == b.codes.size());
        for (int c = 0; c < a.codes.size(); ++c) {
            const CodeDifference& x = a.codes.at(c);
            const CodeDifference& y = b.codes.at(c);
            OXERR_FUZZ_CHECK(x.code == y.code);
            OXERR_FUZZ_CHECK(y.kind == mirrored(x.kind));
            OXERR_FUZZ_CHECK(x.before.symbol == y.after.symbol && x.before.text == y.after.text);
            OXERR_FUZZ_CHECK(x.symbolChanged == y.symbolChanged);
        }
    }
}

QString listing(const CatalogueDifference& difference)
{
    QString text;
    QTextStream out(&text);
    writeDifferenceListing(out, difference);
    out.flush();
    return text;
}

// The JSON as diff --json writes it parses, and holds every module.
void checkJson(const CatalogueDifference& difference)
{
    QByteArray written;
    {
        QTextStream out(&written);
        writeJson(out, differenceJson(difference));
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(written, &error);
    OXERR_FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isObject());
    const QJsonObject object = document.object();
    OXERR_FUZZ_CHECK(object.value(QStringLiteral("modules")).toArray().size() ==
                     difference.modules.size());
    OXERR_FUZZ_CHECK(object.value(QStringLiteral("incompatible")).toInt(-1) ==
                     difference.incompatibleCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QByteArray input = bytes(data, size);
    const int split = input.indexOf('\0');
    if (split < 0)
        return 0;
    const QString oldFolder = writeSide(QStringLiteral("old"), input.left(split));
    const QString newFolder = writeSide(QStringLiteral("new"), input.mid(split + 1));

    // Each set compiles its headers into a temporary folder: the scratch one
    // in memory, not the disk, where every save is synced.
    static const bool inMemory = qputenv("TMPDIR", QFile::encodeName(scratch().path()));
    OXERR_FUZZ_CHECK(inMemory);
    Console console;
    CatalogueSet before;
    CatalogueSet after;
    OXERR_FUZZ_CHECK(before.read(oldFolder, console));
    OXERR_FUZZ_CHECK(after.read(newFolder, console));

    const CatalogueDifference same = compareCatalogues(before, before);
    OXERR_FUZZ_CHECK(same.isEmpty());
    OXERR_FUZZ_CHECK(same.incompatibleCount() == 0 && same.compatibleCount() == 0);
    OXERR_FUZZ_CHECK(listing(same).isEmpty());
    checkJson(same);

    const CatalogueDifference forth = compareCatalogues(before, after);
    const CatalogueDifference back = compareCatalogues(after, before);
    checkMirrored(forth, back);
    OXERR_FUZZ_CHECK(listing(forth).isEmpty() == forth.isEmpty());
    checkJson(forth);
    checkJson(back);
    return 0;
}
