#include "oxerrmodulecache.h"

#include "../compiled/oxerrcompiledformat.h"
#include "../compiled/oxerrcompiledreader.h"
#include "../model/oxerrcodelayout.h"
#include "../utility/oxerrfilelocations.h"
#include "oxerrfileidentity.h"

#include <QtCore/QSet>

namespace {

// The module field's lowest bit.
constexpr int ModuleShift = 20;

int slotOf(quint32 moduleCode)
{
    return int(OxErrCode::moduleCode(moduleCode) >> ModuleShift);
}

enum class StoreRead
{
    Accepted,
    /// The payload is damaged: cut short, beyond the limits, or it does not
    /// decode.
    Refused,
    /// Not opened, container values of another format, or memory ran out.
    /// Only the container header was read, or the file itself may be sound.
    Failed
};

// Reads the file at path into store when its container and payload are accepted.
StoreRead readStore(const QString& path, OxErrModuleStore& store,
                    OxErrModuleStore::Decoding decoding)
{
    QByteArray payload;
    switch (readCompiledPayload(path, payload).outcome) {
    case OxErrCompiledRead::Read:
        return store.load(payload, decoding) ? StoreRead::Accepted : StoreRead::Refused;
    case OxErrCompiledRead::Damaged:
        return StoreRead::Refused;
    case OxErrCompiledRead::WrongFileType:
    case OxErrCompiledRead::WrongVersion:
    case OxErrCompiledRead::NotOpened:
    case OxErrCompiledRead::OutOfMemory:
        break;
    }
    return StoreRead::Failed;
}

} // namespace

bool OxErrModuleCache::loadModule(long code, OxErrModuleStore& store)
{
    const quint32 moduleCode = OxErrCode::moduleCode(OxErrCode::bits(code));
    const QString name = OxErrCompiledFormat::fileBaseName(moduleCode);
    const OxErrFileLocations locations;
    QString path;
    if (!locations.searchInstalled(name, path))
        return false;
    // A damaged file refused before is not read again while it is the same
    // file with the same bytes. The identity remembered is always one taken
    // before a read that refused the file, so that a file that changes while
    // it is read is read again at the next question. A sound file needs no
    // identity: it is taken to compare with a remembered refusal, or once a
    // read has refused the file, which is then read once more after it.
    const int slot = slotOf(moduleCode);
    const auto refused = m_refused.constFind(slot);
    const bool remembered = refused != m_refused.cend();
    OxErrFileIdentity identity;
    bool identified = false;
    if (remembered) {
        identified = OxErrFileIdentity::of(path, identity);
        if (identified && *refused == identity)
            return false;
    }
    // A question needs one or two sub-modules: the others' entries are
    // decoded when they are asked for.
    StoreRead read = readStore(path, store, OxErrModuleStore::Decoding::OnDemand);
    if (read == StoreRead::Refused && !remembered) {
        identified = OxErrFileIdentity::of(path, identity);
        if (!identified)
            return false;
        read = readStore(path, store, OxErrModuleStore::Decoding::OnDemand);
    }
    switch (read) {
    case StoreRead::Accepted:
        m_refused.remove(slot);
        return true;
    case StoreRead::Refused:
        if (identified)
            m_refused.insert(slot, identity);
        return false;
    case StoreRead::Failed:
        break;
    }
    return false;
}

const OxErrModuleStore* OxErrModuleCache::findModule(long code)
{
    return loaded(code);
}

OxErrModuleStore* OxErrModuleCache::loaded(long code)
{
    const quint32 moduleCode = OxErrCode::moduleCode(OxErrCode::bits(code));
    std::unique_ptr<OxErrModuleStore>& cached = modules[slotOf(moduleCode)];
    if (cached)
        return cached.get();
    auto store = std::make_unique<OxErrModuleStore>();
    if (!loadModule(code, *store))
        return nullptr;
    store->fileUnder(moduleCode);
    cached = std::move(store);
    return cached.get();
}

const OxErrModuleStore::SubModule* OxErrModuleCache::findSubModule(long code,
                                                                   const OxErrModuleStore** module)
{
    *module = findModule(code);
    return *module ? (*module)->findSubModule(OxErrCode::subModuleKey(OxErrCode::bits(code)))
                   : nullptr;
}

OxErrModuleStore::Found OxErrModuleCache::findSymbolText(long code, const OxErrModuleStore** module,
                                                         quint32 hash)
{
    OxErrModuleStore* store = loaded(code);
    *module = store;
    return store ? store->findEntry(OxErrCode::bits(code), hash)
                 : OxErrModuleStore::Found{OxErrModuleStore::NullString,
                                           OxErrModuleStore::NullString};
}

QString OxErrModuleCache::entryString(long code, EntryField field)
{
    const quint32 bits = OxErrCode::bits(code);
    const quint32 hash = OxErrModuleStore::hashOf(bits);
    const quint32 slot = hash >> (32 - KeptSlotBits);
    KeptTable* kept = m_kept ? &m_kept[int(field)] : nullptr;
    if (kept && kept->codes[slot].code == bits && !kept->answers[slot].isNull())
        return kept->answers[slot];
    const OxErrModuleStore* module = nullptr;
    const OxErrModuleStore::Found found = findSymbolText(code, &module, hash);
    if (!module)
        return QString();
    QString answer = field == EntryField::Text ? module->stringAt(found.text, found.textLength)
                                               : module->stringAt(found.symbol, found.symbolLength);
    // Kept only from a cached module, which stays as it is until the cache
    // is emptied, and the kept answers with it. The table is made once a
    // module is asked more than once.
    if (!kept) {
        if (!module->askedAgain())
            return answer;
        m_kept.reset(new KeptTable[2]);
        kept = &m_kept[int(field)];
    }
    KeptCode& slotCode = kept->codes[slot];
    if (slotCode.seen != bits) {
        slotCode.seen = bits;
    } else if (!answer.isNull() && answer.size() <= MaxKeptLength) {
        slotCode.code = bits;
        kept->answers[slot] = answer;
    }
    return answer;
}

void OxErrModuleCache::clear()
{
    for (std::unique_ptr<OxErrModuleStore>& cached : modules)
        cached.reset();
    m_refused.clear();
    if (m_kept) {
        for (int field = 0; field < 2; ++field) {
            for (QString& answer : m_kept[field].answers)
                answer = QString();
        }
    }
}

OxErrMap OxErrModuleCache::rescan()
{
    const OxErrFileLocations locations;
    const QStringList appl =
        locations.files(OxErrCompiledFormat::fileWildcard(), QStringLiteral("appl"));
    const QStringList base =
        locations.files(OxErrCompiledFormat::fileWildcard(), QStringLiteral("base"));
    // "appl" as listed, then each "base" path not yet in the list.
    QStringList paths = appl;
    QSet<QString> listed(appl.cbegin(), appl.cend());
    for (const QString& path : base) {
        if (!listed.contains(path)) {
            listed.insert(path);
            paths.append(path);
        }
    }

    clear();
    OxErrMap result;
    for (const QString& path : qAsConst(paths)) {
        auto store = std::make_unique<OxErrModuleStore>();
        // Decoded whole in one pass: a rescan reads every file, and stores
        // that kept their payloads until a question would hold all of them.
        if (readStore(path, *store, OxErrModuleStore::Decoding::Whole) != StoreRead::Accepted)
            continue;

        const quint32 moduleCode = store->recordedModuleCode();
        result.insert(OxErrCode::toLong(moduleCode), store->moduleName());
        // A later file of the same module replaces an earlier one.
        if (OxErrCode::moduleCode(moduleCode) == moduleCode) {
            store->fileUnder(moduleCode);
            modules[slotOf(moduleCode)] = std::move(store);
        }
    }
    return result;
}
