// Arbitrary bytes as the payload of the one compiled catalogue installed in
// "base": a fresh database answers a fixed set of questions, rescans, and
// answers them again. A payload the converter refuses must leave the
// database without any answer about the module.

#include "fuzzsupport.h"

#include <oxerr/oxerrdatabase.h>

#include <QtCore/QDir>

using namespace OxErrFuzz;

namespace {

const long ModuleCode = 0x300000;
// The fixed questions. A refused module is read again at every question, so
// only the first code is asked about while the payload is refused.
const long Codes[] = {0x300401, 0x300000, 0x300001, 0x300402, long(qint32(0x80300C05u)),
                      0x300800, 0x3FFFFF, -1};

QString installDirectory()
{
    static const QString base = [] {
        const QString directory = scratchPath(QStringLiteral("base"));
        OXERR_FUZZ_CHECK(QDir().mkpath(directory));
        OXERR_FUZZ_CHECK(QDir().mkpath(scratchPath(QStringLiteral("appl"))));
        qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(directory));
        qputenv("OXHMI_LOCATION_APPL", QFile::encodeName(scratchPath(QStringLiteral("appl"))));
        return directory;
    }();
    return base;
}

// Every question the database answers, about one code; true when any of them
// found something.
bool askAbout(OxErrDataBase& database, long code)
{
    const QString texts[] = {database.getModuleName(code), database.getSubModuleName(code),
                             database.getSubModuleSymbol(code), database.getErrorText(code),
                             database.getErrorSymbol(code)};
    const OxErrMap maps[] = {database.queryErrorSubModules(code), database.queryErrorTexts(code),
                             database.queryErrorSymbols(code)};
    bool found = false;
    for (const QString& text : texts)
        found = found || !text.isNull();
    for (const OxErrMap& map : maps)
        found = found || !map.isEmpty();
    return found;
}

// The fixed questions (see Codes), then a few about codes the catalogue itself names; true
// when any of them found something.
bool askAll(OxErrDataBase& database, const OxErrModule& direct, bool accepted)
{
    if (!accepted)
        return askAbout(database, Codes[0]);
    bool found = false;
    for (long code : Codes)
        found = askAbout(database, code) || found;
    int asked = 0;
    for (auto sub = direct.subModules.constBegin();
         sub != direct.subModules.constEnd() && asked < 8; ++sub) {
        for (auto entry = sub->errorCodes.constBegin();
             entry != sub->errorCodes.constEnd() && asked < 8; ++entry, ++asked)
            found =
                askAbout(database, long(ModuleCode | (sub.key() & 0x000FFC00u) | entry.key())) ||
                found;
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray payload = bytes(data, size);
    const QString path = installDirectory() + QStringLiteral("/0x00300000.err");
    writeContainer(path, payload);

    QDataStream::Status status = QDataStream::Ok;
    const OxErrModule direct = decode<OxErrModule>(payload, &status);
    const bool accepted = status == QDataStream::Ok;
    checkPayloadReader(payload);

    // Only the one file is installed: a refused payload answers nothing at
    // all, and nothing of it is cached.
    OxErrDataBase database;
    const bool found = askAll(database, direct, accepted);
    if (accepted)
        OXERR_FUZZ_CHECK(database.getModuleName(ModuleCode) == direct.moduleName);
    else
        OXERR_FUZZ_CHECK(!found);

    const OxErrMap modules = database.queryErrorModules();
    if (accepted) {
        OXERR_FUZZ_CHECK(modules.size() == 1);
        OXERR_FUZZ_CHECK(modules.firstKey() == long(qint32(direct.moduleCode)));
        OXERR_FUZZ_CHECK(modules.first() == direct.moduleName);
    } else {
        OXERR_FUZZ_CHECK(modules.isEmpty());
    }
    askAll(database, direct, accepted);
    if (accepted)
        askAbout(database, long(direct.moduleCode));
    return 0;
}
