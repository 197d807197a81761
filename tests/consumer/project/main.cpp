// Uses every exported class and the three exported QMap instantiations
// through the installed headers and library only, then asks the database
// about the catalogues the project compiled. Exits non-zero after any wrong
// result.
#include <oxerr/oxerrdatabase.h>
#include <oxerr/oxerrheaderfileparser.h>
#include <oxerr/oxerrrecords.h>
#include <oxerr/oxerrversion.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

// Shared by every check in the program: check() and builtCatalogues() raise it, and main() turns
// it into the exit status.
int failures = 0;

// Counts a failed condition and returns, so one run reports every failure. Code that relies on the
// condition must still guard itself, as builtCatalogues() does with its separator.
void check(bool condition, const char* what, int line)
{
    if (!condition) {
        std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, line, what);
        ++failures;
    }
}

// A macro, because the condition's source text and the line number have to be taken at the place
// of use.
#define CHECK(condition) check((condition), #condition, __LINE__)

OxErrSymbolText entry(const char* symbol, const char* text, int code)
{
    OxErrSymbolText result(QString::fromLatin1(symbol), QString::fromLatin1(text));
    result.code = code;
    return result;
}

void records()
{
    OxErrSymbolText plain;
    CHECK(plain.symbol.isNull() && plain.text.isNull() && plain.code == 0);
    const OxErrSymbolText ready = entry("AXIS_ERR_DRIVE_NOT_READY", "Drive not ready", 1);
    OxErrSymbolText copy(ready);
    CHECK(copy == ready);
    // Changing the copy has to break the equality and leave the source's text alone, which the
    // next two checks tell apart.
    copy.text = QStringLiteral("changed");
    CHECK(!(copy == ready));
    CHECK(ready.text == QStringLiteral("Drive not ready"));
    copy = ready;
    CHECK(copy == ready);

    OxErrSubModule drive;
    // A fresh sub-module starts with code -1, while a fresh entry or module starts with 0.
    CHECK(drive.code == -1 && drive.errorCodes.isEmpty());
    drive.name = QStringLiteral("Drive interface");
    drive.symbol = QStringLiteral("AXIS_SUB_DRIVE");
    drive.code = 0x400;
    drive.errorCodes.insert(1, ready);
    OxErrSubModule driveCopy(drive);
    CHECK(driveCopy == drive);
    driveCopy.errorCodes.clear();
    CHECK(driveCopy == drive); // the entries take no part
    CHECK(drive.errorCodes.size() == 1);
    OxErrSubModule assigned;
    assigned = drive;
    // Equality of sub-modules ignores their entries, so the entry is compared separately to show
    // that assignment carried it over.
    CHECK(assigned == drive && assigned.errorCodes.value(1) == ready);

    OxErrModule module;
    CHECK(module.moduleCode == 0 && module.subModules.isEmpty());
    module.moduleCode = 0x300000;
    module.moduleName = QStringLiteral("Axis control");
    module.subModules.insert(0x400, drive);
    OxErrModule moduleCopy(module);
    // The non-const operator[] detaches the copied map before the nested entries are cleared; the
    // original module must keep its one entry.
    moduleCopy.subModules[0x400].errorCodes.clear();
    CHECK(module.subModules.value(0x400).errorCodes.size() == 1);
    OxErrModule moduleAssigned;
    moduleAssigned = module;
    CHECK(moduleAssigned.moduleName == module.moduleName);
    CHECK(moduleAssigned.subModules == module.subModules);

    // Polymorphic records through a base pointer: the library's virtual
    // tables and type information.
    std::unique_ptr<OxErrModule> owned(new OxErrModule(module));
    CHECK(typeid(*owned) == typeid(OxErrModule));
    CHECK(dynamic_cast<OxErrModule*>(owned.get()) != nullptr);
    std::unique_ptr<OxErrSubModule> ownedSub(new OxErrSubModule(drive));
    CHECK(typeid(*ownedSub) == typeid(OxErrSubModule));
}

void symbolTextMap()
{
    OxErrSymbolTextMap map;
    CHECK(map.isEmpty() && map.size() == 0);
    // The key is unsigned but the entry's code is an int, so the same 32 bits read as 2147483649
    // in the key and -2147483647 in the code.
    map.insert(0x80000001u, entry("B", "fault", static_cast<int>(0x80000001u)));
    map.insert(2, entry("A", "warning", 2));
    map[3] = entry("C", "third", 3);
    CHECK(map.count() == 3 && map.contains(2) && !map.contains(4));
    CHECK(map.firstKey() == 2 && map.lastKey() == 0x80000001u); // unsigned order
    // value() on an absent key returns a default entry without inserting it, so the map still
    // holds three keys for the checks below.
    CHECK(map.value(4).symbol.isNull() && map.value(4).code == 0);
    CHECK(map.value(2).text == QStringLiteral("warning"));
    CHECK(map.keys().size() == 3 && map.values().size() == 3);
    CHECK(map.lowerBound(3).key() == 3 && map.upperBound(3).key() == 0x80000001u);
    CHECK(map.find(5) == map.end() && map.constFind(2) != map.constEnd());
    unsigned int sum = 0;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        sum += it.key();
    // 2 + 3 + 0x80000001 = 0x80000006, which fits in 32 bits without wrapping.
    CHECK(sum == 0x80000006u);
    OxErrSymbolTextMap copy(map);
    CHECK(copy == map);
    CHECK(copy.take(3).symbol == QStringLiteral("C") && copy.size() == 2 && map.size() == 3);
    CHECK(copy != map);
    // After take(3) the copy holds 2 and 0x80000001; begin() is the smaller key, so only
    // 0x80000001 is left.
    copy.erase(copy.begin());
    CHECK(copy.size() == 1 && copy.firstKey() == 0x80000001u);
    copy = map;
    CHECK(copy == map);
    CHECK(map.remove(3) == 1 && map.size() == 2);
    // swap() is called through the plain QMap type. Before it map has two entries and copy three;
    // afterwards the sizes are exchanged.
    QMap<unsigned int, OxErrSymbolText>& base = map;
    base.swap(copy);
    CHECK(map.size() == 3 && copy.size() == 2);
    map.clear();
    CHECK(map.isEmpty());
}

void subModuleMap()
{
    OxErrSubModuleMap map;
    OxErrSubModule limits;
    limits.name = QStringLiteral("Limit switches");
    limits.symbol = QStringLiteral("AXIS_SUB_LIMITS");
    limits.code = 0x800;
    map.insert(0x800, limits);
    CHECK(map.value(0x400).code == -1 && map.value(0x400).errorCodes.isEmpty());
    CHECK(map.value(0x800) == limits);
    // operator[] yields a reference to the stored sub-module, so the entry lands in the map;
    // value() would only give a copy to change.
    map[0x800].errorCodes.insert(1, entry("E", "text", 1));
    CHECK(map.constFind(0x800)->errorCodes.size() == 1);
    // key() searches by value. The stored sub-module now has an entry that limits lacks, yet it is
    // found because entries take no part in the comparison.
    CHECK(map.key(limits) == 0x800);
    OxErrSubModuleMap copy;
    copy = map;
    copy[0x800].errorCodes.clear();
    CHECK(map.value(0x800).errorCodes.size() == 1);
    CHECK(copy == map); // sub-modules compare without their entries
    OxErrSubModuleMap moved(std::move(copy));
    CHECK(moved.size() == 1);
    CHECK(moved.uniqueKeys() == QList<unsigned int>() << 0x800);
}

void errMap()
{
    OxErrMap map;
    // The cast through int makes bit 31 the sign, giving -2147483647 whether long has 32 or 64
    // bits. Cast straight to a 64-bit long, the key would be 2147483649 and sort last.
    map.insert(static_cast<long>(static_cast<int>(0x80000001u)), QStringLiteral("fault"));
    map.insert(2, QStringLiteral("warning"));
    CHECK(map.firstKey() < 0 && map.lastKey() == 2); // signed order
    CHECK(map.value(7).isNull());
    CHECK(map.value(7, QStringLiteral("none")) == QStringLiteral("none"));
    CHECK(map.key(QStringLiteral("warning")) == 2);
    OxErrMap copy(map);
    CHECK(copy == map);
    copy.insert(2, QStringLiteral("replaced"));
    CHECK(map.value(2) == QStringLiteral("warning") && copy.size() == 2);
    // Replacing the value under key 2 detached the copy; the assignment below shares its data
    // again until one side is written.
    CHECK(!copy.isSharedWith(map));
    OxErrMap assigned;
    assigned = copy;
    CHECK(assigned.isSharedWith(copy) && assigned == copy);
}

// Takes the example header through the whole cycle: parsed, compiled, read back, written as a
// header again, then queried through a database. The expected names and codes belong to that
// header, so another one passed to the program fails here.
void converterAndDatabase(const QString& exampleHeader)
{
    QTemporaryDir dir;
    CHECK(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("base"));

    OxErrHeaderFileParser parser;
    QString message;
    CHECK(parser.isErrorHeaderFile(exampleHeader));
    CHECK(parser.parseHeaderFile(exampleHeader, message) && message.isEmpty());
    CHECK(parser.isValid());
    // Saving is done by a parser that was assigned from a copy, so the parsed module has to
    // survive both operations.
    OxErrHeaderFileParser copy(parser);
    OxErrHeaderFileParser assigned;
    assigned = copy;
    const QString baseName = assigned.outputFileBaseName(exampleHeader);
    CHECK(baseName == QStringLiteral("0x00300000"));
    const QString compiled =
        dir.path() + QStringLiteral("/base/") + baseName + QStringLiteral(".err");
    CHECK(assigned.saveBinaryFile(compiled, message) && message.isEmpty());
    CHECK(assigned.isErrorBinaryFile(compiled));
    // A new parser holds nothing from the header, so whatever it saves must come from the compiled
    // file.
    OxErrHeaderFileParser reader;
    CHECK(reader.parseBinaryFile(compiled, message) && message.isEmpty());
    CHECK(reader.saveHeaderFile(dir.path() + QStringLiteral("/axis_errors.h"), message));
    reader.clear();
    CHECK(!reader.isValid());

    // The variables are in place before the database is constructed. The "appl" directory is never
    // created, so "base" alone has to supply the answers.
    qputenv("OXHMI_LOCATION_BASE", QFile::encodeName(dir.path() + QStringLiteral("/base")));
    qputenv("OXHMI_LOCATION_APPL", QFile::encodeName(dir.path() + QStringLiteral("/appl")));
    OxErrDataBase database;
    // The code is a sum: module 0x300000, sub-module 0x400 and entry 0x1 give 0x300401.
    CHECK(database.getModuleName(0x00300401) == QStringLiteral("Axis control"));
    OxErrDataBase shared(database);
    CHECK(shared.getErrorText(0x00300401) == QStringLiteral("Drive not ready"));
    OxErrDataBase other;
    other = shared;
    CHECK(other.getSubModuleSymbol(0x00300400) == QStringLiteral("AXIS_SUB_DRIVE"));
    const OxErrMap modules = other.queryErrorModules();
    CHECK(modules.size() == 1 && modules.value(0x00300000) == QStringLiteral("Axis control"));
    CHECK(other.queryErrorTexts(0x00300400).size() == 2);
}

// Each expectation is CODE=TEXT, or CODE= for a code the catalogues in
// directory must not know.
void builtCatalogues(const char* directory, char** expectations, int count)
{
    qputenv("OXHMI_LOCATION_BASE", directory);
    qputenv("OXHMI_LOCATION_APPL", "");
    OxErrDataBase database;
    for (int i = 0; i < count; ++i) {
        const char* separator = std::strchr(expectations[i], '=');
        CHECK(separator != nullptr);
        if (!separator)
            continue;
        // Base 0 accepts the 0x prefix and parsing stops at the '='. "0x600401=Belt stalled" gives
        // 0x600401: module 0x600000, sub-module 0x400, entry 0x1.
        const long code = static_cast<long>(std::strtoul(expectations[i], nullptr, 0));
        const QString text = database.getErrorText(code);
        // Nothing after the '=' means the code must be unknown, and then the answer has to be a
        // null string, not merely an empty one.
        const bool unknown = separator[1] == '\0';
        if (unknown ? !text.isNull() : text != QString::fromUtf8(separator + 1)) {
            // Prints the expectation itself, which CHECK could not show, and therefore raises the
            // count by hand.
            std::fprintf(stderr, "%s: the database answers '%s'\n", expectations[i],
                         text.isNull() ? "(null)" : text.toUtf8().constData());
            ++failures;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: oxerr_consumer EXAMPLE_HEADER [CATALOGUE_DIR [CODE=[TEXT]]...]\n");
        return 2;
    }
    // With a directory but no expectations the count is 0 and nothing is asked. This runs first;
    // converterAndDatabase() later points the same location variables elsewhere.
    if (argc > 2)
        builtCatalogues(argv[2], argv + 3, argc - 3);
    const char* version = oxVerGetVersion();
    // Compares pointers, not text: repeated calls must return the same address.
    CHECK(version == oxVerGetVersion());
    CHECK(std::strncmp(version, "@(#) $program_version_id:", 25) == 0);

    records();
    symbolTextMap();
    subModuleMap();
    errMap();
    converterAndDatabase(QString::fromLocal8Bit(argv[1]));

    if (failures != 0)
        std::fprintf(stderr, "%d check(s) failed\n", failures);
    // The count is reduced to 0 or 1, since a raw count of 256 would read as success where exit
    // statuses keep only eight bits.
    return failures == 0 ? 0 : 1;
}
