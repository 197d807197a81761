// Reading annotated error headers: what each header gives as catalogue,
// message and result, and what survives a failure.

#include "header/oxerrparseraccess.h"
#include "oxerrtestfiles.h"

#include <oxerr/oxerrheaderfileparser.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>
#include <QtTest/QtTest>

namespace {

// Lower-case digits without leading zeros, so 0 gives "0x0". The parameter is unsigned, which
// makes a negative module code show as its 32-bit pattern: -0x10 gives "0xfffffff0".
QString unpaddedHex(quint32 value)
{
    return QLatin1String("0x") + QString::number(value, 16);
}

// The catalogue in a compact form, one line per record in map order:
//   module <moduleCode> "<moduleName>" file "<textFile>" context "<textContext>"
//   sub <key> <symbol> "<name>"
//     <key> <symbol> "<text>"
// The module line is left out while all four fields are unset. A record whose
// code field differs from its key gets " code <code>" appended; the parser
// always files under the code, so that suffix never appears in an expectation.
QStringList catalogue(const OxErrModule& module)
{
    QStringList lines;
    // The quotes make leading and trailing blanks visible in a comparison. All values go into one
    // arg() call, which fills the markers in a single pass; chained calls would also replace a
    // "%2" that happened to be part of a name.
    if (module.moduleCode != 0 || !module.moduleName.isEmpty() || !module.textFile.isEmpty() ||
        !module.textContext.isEmpty())
        lines << QStringLiteral("module %1 \"%2\" file \"%3\" context \"%4\"")
                     .arg(unpaddedHex(quint32(module.moduleCode)), module.moduleName,
                          module.textFile, module.textContext);
    // The keys come in unsigned order, so 0 is first and 0xffffffff last, whatever the order in
    // the header. The expectations below are written in this order.
    for (auto sub = module.subModules.cbegin(); sub != module.subModules.cend(); ++sub) {
        QString line =
            QStringLiteral("sub %1 %2 \"%3\"").arg(unpaddedHex(sub.key()), sub->symbol, sub->name);
        // The cast compares bit patterns, so a code of -1 counts as equal to the key 0xffffffff.
        if (quint32(sub->code) != sub.key())
            line += QLatin1String(" code ") + unpaddedHex(quint32(sub->code));
        lines << line;
        const OxErrSymbolTextMap& entries = sub->errorCodes;
        for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
            QString entryLine = QStringLiteral("  %1 %2 \"%3\"")
                                    .arg(unpaddedHex(entry.key()), entry->symbol, entry->text);
            if (quint32(entry->code) != entry.key())
                entryLine += QLatin1String(" code ") + unpaddedHex(quint32(entry->code));
            lines << entryLine;
        }
    }
    return lines;
}

// Lets the tests compare a parser directly; the module is reached through the test access class.
QStringList catalogue(const OxErrHeaderFileParser& parser)
{
    return catalogue(OxErrParserAccess::module(parser));
}

// One line of a table, written as a literal (UTF-8) or a QString.
class Line
{
public:
    // Both constructors must stay implicit: a braced list such as {subA, "  0x1 E_1 \"One\""}
    // mixes a QString with a literal, and each element is converted to Line on its own.
    Line(const char* text) : text(QString::fromUtf8(text)) {}
    Line(const QString& text) : text(text) {}
    QString text;
};

QStringList textLines(std::initializer_list<Line> items)
{
    QStringList list;
    for (const Line& item : items)
        list << item.text;
    return list;
}

// What a header's bytes read as in the locale's encoding, the parser's.
QString localeReading(const char* bytes)
{
    // The expectation is decoded as the parser decodes the file, so a row with non-ASCII bytes
    // holds under any locale. The bytes c3 9c become one letter in a UTF-8 locale and two
    // characters in a single-byte code page.
    return QTextCodec::codecForLocale()->toUnicode(bytes);
}

// A header from its lines, each ended by a line feed.
QString header(const QStringList& lines)
{
    // The join puts line feeds between the lines and the addition ends the last one: "a" and "b"
    // give "a\nb\n". Rows about a missing final line feed therefore write their text by hand.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
QString header(std::initializer_list<Line> items)
{
    return header(textLines(items));
}

// The common start for rows that need sub-modules to refer to. Read without a failure it gives
// subA and subB, in that order and without entries, so a change here has to be matched in those
// two strings.
const QStringList subModuleBlock = textLines({
    QStringLiteral("//**ErrBeginSubModules"),
    QStringLiteral("//**Name:Drive"),
    QStringLiteral("#define SUB_A 0x400"),
    QStringLiteral("//**Name:Limits"),
    QStringLiteral("#define SUB_B 0x800"),
    QStringLiteral("//**ErrEndSubModules"),
});
const QString subA = QStringLiteral("sub 0x400 SUB_A \"Drive\"");
const QString subB = QStringLiteral("sub 0x800 SUB_B \"Limits\"");
// The record a global block creates. Symbol and name come from the parser, not from the header,
// and the key is 0.
const QString global = QStringLiteral("sub 0x0 GLOBAL_SUBMODULE \"global_SubModule\"");

// Gives a complete block. Rows about a block that is cut off at the end of the file spell out
// their lines instead.
QStringList globalBlock(std::initializer_list<Line> body)
{
    return textLines({"//**ErrBeginGlobalErrorCodes"}) + textLines(body) +
           textLines({"//**ErrEndErrorCodes"});
}

// The symbol goes in unchanged after the colon, so a row can pass blanks around it, or nothing, to
// test how the parser reads the name.
QStringList errorBlock(const QString& symbol, std::initializer_list<Line> body)
{
    return textLines({QStringLiteral("//**ErrBeginErrorCodes:") + symbol}) + textLines(body) +
           textLines({"//**ErrEndErrorCodes"});
}

// The message for a line that yields no value word. The word is empty, which leaves two blanks
// between "convert" and "to".
const QString convertEmpty = QStringLiteral("File: %1, couldn't convert  to int");

// Takes the message by value and replaces in the copy. A message without the marker, such as the
// empty one, comes back unchanged, where arg() would print a warning.
QString withPath(QString message, const QString& path)
{
    return message.replace(QLatin1String("%1"), path);
}

// Changes the working directory for one scope.
class CurrentDirectory
{
public:
    // The old directory is read in the initialiser, before the body changes it. The working
    // directory belongs to the whole process.
    explicit CurrentDirectory(const QString& path) : previous(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    // Also runs when a failing check returns early, so later tests do not start in the wrong
    // directory.
    ~CurrentDirectory() { QDir::setCurrent(previous); }

private:
    QString previous;
};

} // namespace

// Each test builds its own parser, so no catalogue passes from one to the next. The temporary
// directory is shared, though: files stay in it until the test object goes, and a test that needs
// a file to be missing must use a name that no other test writes.
class TestParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void parseSnippet_data();
    void parseSnippet();
    void axisExample();
    void bundledExamples_data();
    void bundledExamples();

    void unopenableFile_data();
    void unopenableFile();
    void twoHeadersIntoOneObject();
    void clearKeepsFileFields();
    void messageIsNeverCleared_data();
    void messageIsNeverCleared();
    void relativePathInMessages_data();
    void relativePathInMessages();
    void headerBaseName_data();
    void headerBaseName();
    void copiesAreIndependent();

    void isErrorHeaderFile_data();
    void isErrorHeaderFile();

private:
    QString write(const QString& name, const QString& content);

    QTemporaryDir dir;
};

// QtTest runs no test function after a failure here, so the others may take the directory for
// granted.
void TestParser::initTestCase()
{
    QVERIFY(dir.isValid());
}

// Writes UTF-8 under every locale, overwriting an earlier file of that name. It ends with qFatal
// because QVERIFY returns without a value and cannot stand in a function that returns a path.
QString TestParser::write(const QString& name, const QString& content)
{
    const QString path = dir.filePath(name);
    if (!OxErrTest::writeFile(path, content.toUtf8()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The last three columns are independent. In these rows the result is false only for a bad
// ModuleCode; a failure inside a block sets the message and still gives true. "valid" follows the
// module code alone: it is true where the code is not 0, even without any sub-module.
void TestParser::parseSnippet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message"); // %1 stands for the path passed
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("valid");

    // Module keys at file level.
    QTest::newRow("module keys")
        << header({"//**ModuleCode:0x300000", "//**ModuleName:Axis control",
                   "//**TextFile:axis_errors", "//**TextContext:axis"})
        << textLines({"module 0x300000 \"Axis control\" file \"axis_errors\" context \"axis\""})
        << QString() << true << true;
    // The end of the line is trimmed but not the start of the value, so "  ctx  " gives "  ctx".
    // The Name and Text keys inside blocks differ: they trim both ends.
    QTest::newRow("blanks after the colon belong to the value")
        << header({"//**ModuleName: Axis", "//**TextFile:\tfile", "//**TextContext:  ctx  "})
        << textLines({"module 0x0 \" Axis\" file \"\tfile\" context \"  ctx\""}) << QString()
        << true << false;
    // The value runs from the first colon to the end of the line. The second marker is part of the
    // module name, and the text file stays empty.
    QTest::newRow("value keeps further colons and markers")
        << header({"//**ModuleName:a:b //**TextFile:x"})
        << textLines({"module 0x0 \"a:b //**TextFile:x\" file \"\" context \"\""}) << QString()
        << true << false;
    QTest::newRow("indented markers")
        << header({"   //**ModuleCode:0x300000  ", "\t//**ModuleName:Axis\t"})
        << textLines({"module 0x300000 \"Axis\" file \"\" context \"\""}) << QString() << true
        << true;
    QTest::newRow("ModuleCode with blank, 0X prefix and upper-case digits")
        << header({"//**ModuleCode: 0X3A0000"})
        << textLines({"module 0x3a0000 \"\" file \"\" context \"\""}) << QString() << true << true;
    // The code is a signed 32-bit number and may be negative. -0x10 is filed as fffffff0, and
    // since it is not 0 the module is valid.
    QTest::newRow("ModuleCode with a sign")
        << header({"//**ModuleCode:-0x10"})
        << textLines({"module 0xfffffff0 \"\" file \"\" context \"\""}) << QString() << true
        << true;
    // Digits without a prefix are hexadecimal as well. This is 2147483647, the last value a signed
    // 32-bit number holds.
    QTest::newRow("ModuleCode 7FFFFFFF is the largest")
        << header({"//**ModuleCode:7FFFFFFF"})
        << textLines({"module 0x7fffffff \"\" file \"\" context \"\""}) << QString() << true
        << true;
    // One above the largest value. The parse returns false but leaves the message empty, so a bad
    // ModuleCode can be told only by the result.
    QTest::newRow("ModuleCode 80000000 is out of range")
        << header({"//**ModuleCode:80000000"}) << QStringList() << QString() << false << false;
    QTest::newRow("empty ModuleCode fails")
        << header({"//**ModuleCode:"}) << QStringList() << QString() << false << false;
    // G is no hexadecimal digit. What was read before the failure stays, here the name "Before";
    // the later name and the whole sub-module block are not read.
    QTest::newRow("ModuleCode failure stops the parse")
        << header(
               textLines({"//**ModuleName:Before", "//**ModuleCode:0x3G", "//**ModuleName:After"}) +
               subModuleBlock)
        << textLines({"module 0x0 \"Before\" file \"\" context \"\""}) << QString() << false
        << false;
    // The L makes the second code unreadable, and the failure leaves 0 behind instead of the
    // earlier 0x300000. With no other field set, the catalogue is empty.
    QTest::newRow("ModuleCode failure resets an earlier code")
        << header({"//**ModuleCode:0x300000", "//**ModuleCode:1L"}) << QStringList() << QString()
        << false << false;
    // 0 is a readable code, so the parse succeeds; it also overwrites the earlier code, and 0
    // means there is no valid module.
    QTest::newRow("ModuleCode 0 leaves the module invalid")
        << header({"//**ModuleCode:0x300000", "//**ModuleCode:0"}) << QStringList() << QString()
        << true << false;
    // Each key overwrites its field as its line is read. TextContext appears nowhere and stays
    // empty.
    QTest::newRow("last occurrence of a key wins")
        << header({"//**ModuleCode:0x100000", "//**ModuleName:A", "//**TextFile:f1",
                   "//**ModuleCode:0x200000", "//**ModuleName:B", "//**TextFile:f2"})
        << textLines({"module 0x200000 \"B\" file \"f2\" context \"\""}) << QString() << true
        << true;
    // Without a colon no value is assigned. That is no failure, not even for ModuleCode, where an
    // empty value after a colon is one.
    QTest::newRow("key without colon has no effect")
        << header({"//**ModuleCode 0x300000", "//**ModuleName=Axis", "//**TextFile"})
        << QStringList() << QString() << true << false;
    // As the begin marker is not recognised, the name and the define after it count as lines at
    // file level and have no effect. No message tells of the lost block.
    QTest::newRow("keywords are case-sensitive")
        << header({"//**modulecode:0x300000", "//**MODULENAME:Axis", "//**errbeginsubmodules",
                   "//**Name:Drive", "#define SUB_A 0x400", "//**ErrEndSubModules"})
        << QStringList() << QString() << true << false;
    // The letters are read as one longer keyword, which matches nothing, so neither block opens
    // and the module code is not set.
    QTest::newRow("further letters after a keyword")
        << header({"//**ModuleCodes:0x300000", "//**ErrBeginSubModulesX", "//**Name:Drive",
                   "#define SUB_A 0x400", "//**ErrEndSubModules", "//**ErrBeginGlobalErrorCodesAll",
                   "//**Text:T", "#define E 0x1", "//**ErrEndErrorCodes"})
        << QStringList() << QString() << true << false;
    // A keyword ends at the first character that is not a letter. The digit in
    // "ErrBeginSubModules2" is therefore left over, and the line opens a second block just as the
    // one with the comment does.
    QTest::newRow("a non-letter ends a begin keyword")
        << header({"//**ErrBeginSubModules // the drives", "//**Name:Drive", "#define SUB_A 0x400",
                   "//**ErrEndSubModules", "//**ErrBeginSubModules2", "//**Name:Limits",
                   "#define SUB_B 0x800", "//**ErrEndSubModules"})
        << textLines({subA, subB}) << QString() << true << false;
    QTest::newRow("marker only inside a comment")
        << header({"// //**ModuleCode:0x300000", "///**ModuleName:Axis", "int x; //**TextFile:f"})
        << QStringList() << QString() << true << false;
    // Stray keys, end markers and defines are ignored here. Inside a block several of the same
    // lines end it with a message, as the two lists of lines without a define show.
    QTest::newRow("other lines at file level have no effect")
        << header({"#ifndef X_H", "#define X_H", "#define SUB_A 0x400", "//**Name:Stray",
                   "//**Text:Stray", "//**ErrEndSubModules", "//**ErrEndErrorCodes", "//**",
                   "//**:x", "int x;", "/* //**ErrBeginSubModules */", "#endif"})
        << QStringList() << QString() << true << false;
    QTest::newRow("empty file") << QString() << QStringList() << QString() << true << false;

    // Sub-module blocks.
    QTest::newRow("sub-module block")
        << header(subModuleBlock) << textLines({subA, subB}) << QString() << true << false;
    // A name waits for the next define, and a later name takes the place of a waiting one. Blanks
    // at both ends are dropped.
    QTest::newRow("name trimmed, replaced by a later name")
        << header({"//**ErrBeginSubModules", "//**Name:  First  ", "//**Name:   Drive   ",
                   "#define SUB_A 0x400", "//**ErrEndSubModules"})
        << textLines({subA}) << QString() << true << false;
    QTest::newRow("blank and comment lines between name and define")
        << header({"//**ErrBeginSubModules", "//**Name:Drive", "", "   ", "// plain comment",
                   "/// doc comment", "//* star comment", "#define SUB_A 0x400 // trailing",
                   "//**ErrEndSubModules"})
        << textLines({subA}) << QString() << true << false;
    QTest::newRow("indented block lines")
        << header({"\t//**ErrBeginSubModules", "\t//**Name:Drive\t", "\t#define\tSUB_A\t0x400",
                   "  //**ErrEndSubModules"})
        << textLines({subA}) << QString() << true << false;
    // A define uses up the waiting name, so SUB_B has none. That ends the block: SUB_C is dropped
    // although it has a name, while SUB_A stays and the result is still true.
    QTest::newRow("sub-module define without a name")
        << header({"//**ErrBeginSubModules", "//**Name:Drive", "#define SUB_A 0x400",
                   "#define SUB_B 0x800", "//**Name:Third", "#define SUB_C 0xC00",
                   "//**ErrEndSubModules"})
        << textLines({subA}) << QStringLiteral("File: %1, sub module text is missing for SUB_B")
        << true << false;
    QTest::newRow("empty name is missing")
        << header({"//**ErrBeginSubModules", "//**Name:   ", "#define SUB_A 0x400",
                   "//**ErrEndSubModules"})
        << QStringList() << QStringLiteral("File: %1, sub module text is missing for SUB_A") << true
        << false;
    // 0 and OX_ERR_SUCCESS are the same key, so SUB_ZERO2 replaces SUB_ZERO. OX_ERR_FAIL is the
    // key 0xffffffff. Both keys are filed for sub-modules, whereas an error-code block files
    // nothing under them.
    QTest::newRow("sub-modules under 0 and 0xFFFFFFFF")
        << header({"//**ErrBeginSubModules", "//**Name:Zero", "#define SUB_ZERO 0", "//**Name:None",
                   "#define SUB_NONE OX_ERR_FAIL", "//**Name:Also zero",
                   "#define SUB_ZERO2 OX_ERR_SUCCESS", "//**ErrEndSubModules"})
        << textLines({"sub 0x0 SUB_ZERO2 \"Also zero\"", "sub 0xffffffff SUB_NONE \"None\""})
        << QString() << true << false;
    // Each sub-module is filed when its define is read, not at the end marker, so the end of the
    // file loses nothing.
    QTest::newRow("sub-module block cut off by the end of the file")
        << header({"//**ErrBeginSubModules", "//**Name:Drive", "#define SUB_A 0x400",
                   "//**Name:Limits", "#define SUB_B 0x800"})
        << textLines({subA, subB}) << QString() << true << false;
    QTest::newRow("end marker followed by a comment")
        << header({"//**ErrBeginSubModules", "//**Name:Drive", "#define SUB_A 0x400",
                   "//**ErrEndSubModules // done", "#define SUB_B 0x800"})
        << textLines({subA}) << QString() << true << false;
    // An end marker is looser than a begin marker: letters after the keyword do not matter. Had
    // the block stayed open, the define of SUB_B would have given a message about its missing
    // name.
    QTest::newRow("end marker followed by letters")
        << header({"//**ErrBeginSubModules", "//**Name:Drive", "#define SUB_A 0x400",
                   "//**ErrEndSubModulesAndMore", "#define SUB_B 0x800"})
        << textLines({subA}) << QString() << true << false;
    // The new sub-module takes the whole place under 0x400, so the entry E filed under SUB_A goes
    // with it. Only a block of error codes adds to a sub-module that exists.
    QTest::newRow("repeated sub-module value replaces the sub-module")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral("SUB_A"), {"//**Text:T", "#define E 0x1"}) +
                  textLines({"//**ErrBeginSubModules", "//**Name:Other", "#define SUB_X 0x400",
                             "//**ErrEndSubModules"}))
        << textLines({"sub 0x400 SUB_X \"Other\"", subB}) << QString() << true << false;

    // Lines that hold no define, in either kind of block.
    const char* const noDefineInSubModules[] = {
        "//**ErrEndErrorCodes",    "//**Text:Stray", "//**Names:Drive", "//**ErrBeginSubModules",
        "//**ModuleCode:0x300000", "//**",           "//**********",    "#ifdef X",
        "#include <x.h>",          "/* comment */",  "int x = 1;",      "#define SUB_X",
    };
    // Each line stands between two good sub-modules. It ends the block with the message for an
    // empty word: SUB_A was filed before it and stays, and the rest is read at file level, where
    // it has no effect. Keys that work at file level do not work here, so the ModuleCode line sets
    // no module code.
    for (const char* line : noDefineInSubModules)
        QTest::newRow(
            qPrintable(QStringLiteral("sub-module block holds %1").arg(QString::fromUtf8(line))))
            << header({"//**ErrBeginSubModules", "//**Name:Drive", "#define SUB_A 0x400", line,
                       "//**Name:Limits", "#define SUB_B 0x800", "//**ErrEndSubModules"})
            << textLines({subA}) << convertEmpty << true << false;
    const char* const noDefineInErrorCodes[] = {
        "//**ErrEndSubModules",
        "//**Name:Stray",
        "//**TextContext:ctx",
        "//**ErrBeginGlobalErrorCodes",
        "//**ErrBeginErrorCodes:SUB_A",
        "//**********",
        "#if 0",
        "/* text */",
        "#define E_X",
    };
    // The same for error codes: E_1 stays and E_2 is lost. A begin marker inside an open block is
    // one of these lines too; it neither nests nor starts a new block.
    for (const char* line : noDefineInErrorCodes)
        QTest::newRow(
            qPrintable(QStringLiteral("error-code block holds %1").arg(QString::fromUtf8(line))))
            << header(subModuleBlock +
                      errorBlock(QStringLiteral("SUB_A"), {"//**Text:One", "#define E_1 0x1", line,
                                                           "//**Text:Two", "#define E_2 0x2"}))
            << textLines({subA, "  0x1 E_1 \"One\"", subB}) << convertEmpty << true << false;

    // Value words.
    const struct
    {
        const char* name;
        const char* define;
        const char* entry; // nullptr: the define fails
        // nullptr where the define succeeds. fromUtf8 makes a null string of it, which compares
        // equal to an empty message.
        const char* message;
    } words[] = {
        {"10 is sixteen", "#define E 10", "  0x10 E \"T\"", nullptr},
        {"hexadecimal digits of either case", "#define E 0xaBcD", "  0xabcd E \"T\"", nullptr},
        {"a word of hexadecimal letters", "#define E CAFE", "  0xcafe E \"T\"", nullptr},
        {"leading zeros", "#define E 0x00000001", "  0x1 E \"T\"", nullptr},
        {"0x100000000 is too large", "#define E 0x100000000", nullptr,
         "File: %1, couldn't convert 0x100000000 to int"},
        {"value in parentheses", "#define E (1)", nullptr, "File: %1, couldn't convert  to int"},
        {"negative value", "#define E -1", nullptr, "File: %1, couldn't convert  to int"},
        {"cast", "#define E (int)0x10", nullptr, "File: %1, couldn't convert  to int"},
        {"suffix L", "#define E 1L", nullptr, "File: %1, couldn't convert 1L to int"},
        {"suffix UL", "#define E 0x10UL", nullptr, "File: %1, couldn't convert 0x10UL to int"},
        {"symbolic expression", "#define E SUB_A + 1", nullptr,
         "File: %1, couldn't convert SUB_A to int"},
        {"value words are case-sensitive", "#define E ox_err_fail", nullptr,
         "File: %1, couldn't convert ox_err_fail to int"},
        {"no value", "#define E", nullptr, "File: %1, couldn't convert  to int"},
        {"no blank before the symbol", "#defineE 0x5", "  0x5 E \"T\"", nullptr},
        {"blanks and tabs everywhere", "#   define\t E \t 0x5   // comment", "  0x5 E \"T\"",
         nullptr},
        {"whatever follows the value", "#define E 0x5 0x6 (x)", "  0x5 E \"T\"", nullptr},
        {"define after code", "int x; #define E 0x5", "  0x5 E \"T\"", nullptr},
        {"non-ASCII symbol", "#define FEHLER_\xc3\x9c 0x5", "  0x5 FEHLER_\xc3\x9c \"T\"", nullptr},
    };
    // The word after the symbol is read as hexadecimal with or without 0x, so 10 is sixteen and
    // CAFE is a number. Only OX_ERR_SUCCESS and OX_ERR_FAIL are known by name; SUB_A is not looked
    // up. A parenthesis or a minus sign starts no word, so those messages quote nothing, while 1L
    // is a word that fails as a whole.
    for (const auto& word : words) {
        // The global sub-module is filed as soon as its block begins, so it is expected even where
        // the only define fails.
        QStringList expected{global};
        // Needed for the symbol with non-ASCII bytes, whose form in the catalogue depends on the
        // locale; the ASCII entries read the same either way.
        if (word.entry)
            expected << localeReading(word.entry);
        // The define is decoded from UTF-8 here and encoded again by write, so the file holds the
        // very bytes given in the table.
        QTest::newRow(
            qPrintable(QStringLiteral("value word: %1").arg(QString::fromUtf8(word.name))))
            << header(globalBlock({"//**Text:T", QString::fromUtf8(word.define)})) << expected
            << QString::fromUtf8(word.message) << true << false;
    }
    // Both spellings are the number 0x1f and so one key; the second define replaces symbol and
    // text of the first.
    QTest::newRow("0x1f and 0X1F are one value")
        << header(globalBlock(
               {"//**Text:First", "#define E_1 0x1f", "//**Text:Second", "#define E_2 0X1F"}))
        << textLines({global, "  0x1f E_2 \"Second\""}) << QString() << true << false;
    // The keys are unsigned. As a signed number 0x80000001 would be negative and come before 2.
    QTest::newRow("bit 31 sorts after the low codes")
        << header(globalBlock(
               {"//**Text:High", "#define E_HIGH 0x80000001", "//**Text:Low", "#define E_LOW 2"}))
        << textLines({global, "  0x2 E_LOW \"Low\"", "  0x80000001 E_HIGH \"High\""}) << QString()
        << true << false;

    // Error-code blocks.
    const char* const reservedWords[] = {"0", "00000000", "OX_ERR_SUCCESS", "OX_ERR_FAIL",
                                         "0xFFFFFFFF"};
    // 0 and 0xFFFFFFFF are reserved in an error-code block, and it is the value that counts, not
    // the spelling: "00000000" acts like "0". Each word gets two rows, one without a text before
    // it and one with.
    for (const char* word : reservedWords) {
        // The reserved define has no text and still does not fail, and the block goes on to E_1.
        QTest::newRow(qPrintable(
            QStringLiteral("%1 files nothing and needs no text").arg(QString::fromUtf8(word))))
            << header(globalBlock({QStringLiteral("#define E_R ") + QString::fromUtf8(word),
                                   "//**Text:One", "#define E_1 0x1"}))
            << textLines({global, "  0x1 E_1 \"One\""}) << QString() << true << false;
        // The reserved define uses up the waiting text although it files nothing. E_1 is then
        // without a text and ends the block.
        QTest::newRow(
            qPrintable(QStringLiteral("%1 discards the pending text").arg(QString::fromUtf8(word))))
            << header(globalBlock({"//**Text:Reserved",
                                   QStringLiteral("#define E_R ") + QString::fromUtf8(word),
                                   "#define E_1 0x1"}))
            << textLines({global}) << QStringLiteral("File: %1, error text is missing for E_1")
            << true << false;
    }
    // A text serves one define only. E_2 finds none and ends the block, so E_3 is lost in spite of
    // its own text.
    QTest::newRow("error define without a text")
        << header(globalBlock({"//**Text:One", "#define E_1 0x1", "#define E_2 0x2",
                               "//**Text:Three", "#define E_3 0x3"}))
        << textLines({global, "  0x1 E_1 \"One\""})
        << QStringLiteral("File: %1, error text is missing for E_2") << true << false;
    QTest::newRow("empty text is missing")
        << header(globalBlock({"//**Text:", "#define E_1 0x1"})) << textLines({global})
        << QStringLiteral("File: %1, error text is missing for E_1") << true << false;
    QTest::newRow("text trimmed, replaced by a later text")
        << header(globalBlock({"//**Text:First", "//**Text:   Hot   ", "#define E_1 0x1"}))
        << textLines({global, "  0x1 E_1 \"Hot\""}) << QString() << true << false;
    QTest::newRow("repeated error value replaces symbol and text")
        << header(globalBlock(
               {"//**Text:One", "#define E_1 0x1", "//**Text:Again", "#define E_AGAIN 0x1"}))
        << textLines({global, "  0x1 E_AGAIN \"Again\""}) << QString() << true << false;
    // A global block starts with a fresh sub-module under 0, so E_1 is gone. Blocks opened with
    // ErrBeginErrorCodes add to what is there.
    QTest::newRow("second global block replaces the first")
        << header(globalBlock({"//**Text:One", "#define E_1 0x1"}) +
                  globalBlock({"//**Text:Two", "#define E_2 0x2"}))
        << textLines({global, "  0x2 E_2 \"Two\""}) << QString() << true << false;
    // The global sub-module and SUB_ZERO share the key 0, so the global block removes SUB_ZERO
    // together with its entry E_1.
    QTest::newRow("global block replaces the sub-module under 0")
        << header(textLines({"//**ErrBeginSubModules", "//**Name:Zero", "#define SUB_ZERO 0",
                             "//**ErrEndSubModules"}) +
                  errorBlock(QStringLiteral("SUB_ZERO"), {"//**Text:One", "#define E_1 0x1"}) +
                  globalBlock({"//**Text:Two", "#define E_2 0x2"}))
        << textLines({global, "  0x2 E_2 \"Two\""}) << QString() << true << false;
    QTest::newRow("error codes of a sub-module")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral("SUB_B"),
                             {"// faults", "", "//**Text:One", "#define E_1 0x1 // first"}))
        << textLines({subA, subB, "  0x1 E_1 \"One\""}) << QString() << true << false;
    // The second block finds SUB_A again by its symbol and adds to its entries.
    QTest::newRow("two blocks for one sub-module accumulate")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral("SUB_A"), {"//**Text:One", "#define E_1 0x1"}) +
                  errorBlock(QStringLiteral("SUB_A"), {"//**Text:Two", "#define E_2 0x2"}))
        << textLines({subA, "  0x1 E_1 \"One\"", "  0x2 E_2 \"Two\"", subB}) << QString() << true
        << false;
    // Error values are keys within their own sub-module, so 0x1 under SUB_A and 0x1 under SUB_B do
    // not touch each other.
    QTest::newRow("one error value under two sub-modules")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral("SUB_A"), {"//**Text:One", "#define E_A 0x1"}) +
                  errorBlock(QStringLiteral("SUB_B"), {"//**Text:Uno", "#define E_B 0x1"}))
        << textLines({subA, "  0x1 E_A \"One\"", subB, "  0x1 E_B \"Uno\""}) << QString() << true
        << false;
    QTest::newRow("error-code block cut off by the end of the file")
        << header(subModuleBlock +
                  textLines({"//**ErrBeginErrorCodes:SUB_A", "//**Text:One", "#define E_1 0x1"}))
        << textLines({subA, "  0x1 E_1 \"One\"", subB}) << QString() << true << false;
    // Tries both endings in one header. The second block replaces the first in the catalogue, so
    // the first is judged by the message alone: if "// x" had not ended it, E_2 would have been
    // reported as lacking a text.
    QTest::newRow("error-code end marker followed by text")
        << header(globalBlock({"//**Text:One", "#define E_1 0x1", "//**ErrEndErrorCodes // x",
                               "#define E_2 0x2"}) +
                  globalBlock({"//**Text:One", "#define E_1 0x1", "//**ErrEndErrorCodesX",
                               "#define E_2 0x2"}))
        << textLines({global, "  0x1 E_1 \"One\""}) << QString() << true << false;
    // The block is not entered, so its lines count as file level. That is why ModuleName takes
    // effect here, while the text, the define and the end marker do nothing.
    QTest::newRow("unknown sub-module symbol")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral("SUB_X"),
                             {"//**ModuleName:Inside", "//**Text:One", "#define E_1 0x1"}))
        << textLines({"module 0x0 \"Inside\" file \"\" context \"\"", subA, subB})
        << QStringLiteral(
               "File: %1, Submodule Symbol SUB_X not defined before Errorcodes were defined!")
        << true << false;
    // The blank belongs to the symbol, so " SUB_A" is not found. The message quotes it as read,
    // with two blanks after "Symbol".
    QTest::newRow("blank after the colon of ErrBeginErrorCodes")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral(" SUB_A"), {"//**Text:One", "#define E_1 0x1"}))
        << textLines({subA, subB})
        << QStringLiteral(
               "File: %1, Submodule Symbol  SUB_A not defined before Errorcodes were defined!")
        << true << false;
    QTest::newRow("sub-module symbols are case-sensitive")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral("sub_a"), {"//**Text:One", "#define E_1 0x1"}))
        << textLines({subA, subB})
        << QStringLiteral(
               "File: %1, Submodule Symbol sub_a not defined before Errorcodes were defined!")
        << true << false;
    QTest::newRow("empty sub-module symbol")
        << header(subModuleBlock + errorBlock(QString(), {"//**Text:One", "#define E_1 0x1"}))
        << textLines({subA, subB})
        << QStringLiteral("File: %1, Submodule Symbol  not defined before Errorcodes were defined!")
        << true << false;
    // These blanks fall away with the end of the line, so the symbol is found, unlike one with a
    // blank in front.
    QTest::newRow("trailing blanks after the symbol")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral("SUB_A  \t"), {"//**Text:One", "#define E_1 0x1"}))
        << textLines({subA, "  0x1 E_1 \"One\"", subB}) << QString() << true << false;
    // The symbol is looked up when the block begins, among the sub-modules read so far. Defining
    // SUB_A later in the file does not help.
    QTest::newRow("error codes before their sub-module")
        << header(errorBlock(QStringLiteral("SUB_A"), {"//**Text:One", "#define E_1 0x1"}) +
                  subModuleBlock)
        << textLines({subA, subB})
        << QStringLiteral(
               "File: %1, Submodule Symbol SUB_A not defined before Errorcodes were defined!")
        << true << false;
    // The sub-module is filed and shows in the catalogue, but the lookup by symbol does not accept
    // the key 0xffffffff, so it cannot receive error codes.
    QTest::newRow("sub-module filed under 0xFFFFFFFF")
        << header(textLines({"//**ErrBeginSubModules", "//**Name:None",
                             "#define SUB_NONE OX_ERR_FAIL", "//**ErrEndSubModules"}) +
                  errorBlock(QStringLiteral("SUB_NONE"), {"//**Text:One", "#define E_1 0x1"}))
        << textLines({"sub 0xffffffff SUB_NONE \"None\""})
        << QStringLiteral(
               "File: %1, Submodule Symbol SUB_NONE not defined before Errorcodes were defined!")
        << true << false;
    // The lookup goes by key, not by position in the file: 0x400 is defined second and still gets
    // the entry.
    QTest::newRow("duplicated symbol: the lowest key is taken")
        << header(textLines({"//**ErrBeginSubModules", "//**Name:High", "#define SUB_DUP 0x800",
                             "//**Name:Low", "#define SUB_DUP 0x400", "//**ErrEndSubModules"}) +
                  errorBlock(QStringLiteral("SUB_DUP"), {"//**Text:One", "#define E_1 0x1"}))
        << textLines(
               {"sub 0x400 SUB_DUP \"Low\"", "  0x1 E_1 \"One\"", "sub 0x800 SUB_DUP \"High\""})
        << QString() << true << false;
    // The sub-module under 0xffffffff comes first in the file but does not hide the usable one of
    // the same symbol under 0x400.
    QTest::newRow("duplicated symbol also under 0xFFFFFFFF")
        << header(
               textLines({"//**ErrBeginSubModules", "//**Name:None", "#define SUB_DUP OX_ERR_FAIL",
                          "//**Name:Real", "#define SUB_DUP 0x400", "//**ErrEndSubModules"}) +
               errorBlock(QStringLiteral("SUB_DUP"), {"//**Text:One", "#define E_1 0x1"}))
        << textLines({"sub 0x400 SUB_DUP \"Real\"", "  0x1 E_1 \"One\"",
                      "sub 0xffffffff SUB_DUP \"None\""})
        << QString() << true << false;
    // Without a colon there is no symbol to look up. The block is not opened and no message is
    // given, whereas a colon with nothing after it is reported.
    QTest::newRow("ErrBeginErrorCodes without colon")
        << header(subModuleBlock + textLines({"//**ErrBeginErrorCodes SUB_A", "//**Text:One",
                                              "#define E_1 0x1", "//**ErrEndErrorCodes"}))
        << textLines({subA, subB}) << QString() << true << false;
    // The line opens with the right keyword but has no colon of its own. The symbol is then taken
    // from the marker further along the line, so the block belongs to SUB_A.
    QTest::newRow("ErrBeginErrorCodes value from a later marker")
        << header(subModuleBlock + textLines({"//**ErrBeginErrorCodes //**Of:SUB_A", "//**Text:One",
                                              "#define E_1 0x1", "//**ErrEndErrorCodes"}))
        << textLines({subA, "  0x1 E_1 \"One\"", subB}) << QString() << true << false;

    // Failures end their block only.
    QTest::newRow("later blocks are read after a failure")
        << header(subModuleBlock +
                  errorBlock(QStringLiteral("SUB_A"),
                             {"//**Text:One", "#define E_1 0x1", "#define E_2 0x2",
                              "//**Text:Three", "#define E_3 0x3"}) +
                  globalBlock({"//**Text:Global", "#define E_G 0x9"}) +
                  errorBlock(QStringLiteral("SUB_B"), {"//**Text:Four", "#define E_4 0x4"}))
        << textLines({global, "  0x9 E_G \"Global\"", subA, "  0x1 E_1 \"One\"", subB,
                      "  0x4 E_4 \"Four\""})
        << QStringLiteral("File: %1, error text is missing for E_2") << true << false;
    // Both blocks fail and there is one message for the whole parse, so the second failure
    // overwrites the first. A caller sees only the last one.
    QTest::newRow("the last failure names the message")
        << header(globalBlock({"#define E_1 1L"}) + globalBlock({"#define E_2 0x2"}))
        << textLines({global}) << QStringLiteral("File: %1, error text is missing for E_2") << true
        << false;
    // The bad ModuleCode writes no message, so the one from the block remains next to the false
    // result. E_2 has no text either, yet the message is about its value: the value is checked
    // before the text.
    QTest::newRow("ModuleCode failure after a failed block")
        << header(globalBlock({"//**Text:One", "#define E_1 0x1", "#define E_2 (2)"}) +
                  textLines({"//**ModuleCode:0xZ"}) + subModuleBlock)
        << textLines({global, "  0x1 E_1 \"One\""}) << convertEmpty << false << false;

    // Line endings and encoding.
    QTest::newRow("CRLF line endings")
        << QStringLiteral("//**ModuleCode:0x300000\r\n//**ModuleName:Axis\r\n"
                          "//**ErrBeginSubModules\r\n//**Name:Drive\r\n#define SUB_A 0x400\r\n"
                          "//**ErrEndSubModules\r\n//**ErrBeginErrorCodes:SUB_A\r\n"
                          "//**Text:One\r\n#define E_1 0x1\r\n//**ErrEndErrorCodes\r\n")
        << textLines({"module 0x300000 \"Axis\" file \"\" context \"\"", subA, "  0x1 E_1 \"One\""})
        << QString() << true << true;
    // The last define is filed although neither a line feed nor an end marker follows it.
    QTest::newRow("last line without line feed")
        << QStringLiteral("//**ErrBeginGlobalErrorCodes\n//**Text:One\n#define E_1 0x1")
        << textLines({global, "  0x1 E_1 \"One\""}) << QString() << true << false;
    // A header is read in the locale's encoding (UTF-8 on Linux, the ANSI
    // code page on Windows), unless it starts with a byte-order mark.
    const QString utf8Texts =
        header({"//**ModuleName:Achssteuerung \u00e4\u00f6\u00fc", "//**ErrBeginGlobalErrorCodes",
                "//**Text:\u00dcbertemperatur 90 \u00b0C", "#define E_1 0x1"});
    // The mark makes the parser read UTF-8 whatever the locale is, so the expected texts are plain
    // Unicode. The mark must not hide the marker that follows it on the first line.
    QTest::newRow("UTF-8 texts after a byte-order mark")
        << QString(QChar::ByteOrderMark) + utf8Texts
        << textLines({"module 0x0 \"Achssteuerung \u00e4\u00f6\u00fc\" file \"\" context \"\"",
                      global, "  0x1 E_1 \"\u00dcbertemperatur 90 \u00b0C\""})
        << QString() << true << false;
    // The same bytes without the mark, so the expectation goes through localeReading. The literals
    // are split after \x9c and \xb0 because a hexadecimal escape takes in every hexadecimal digit
    // that follows: the "b" of "bertemperatur" and the "C" would become part of it.
    QTest::newRow("UTF-8 texts without a byte-order mark")
        << utf8Texts
        << QStringList{localeReading("module 0x0 \"Achssteuerung \xc3\xa4\xc3\xb6\xc3\xbc\" file "
                                     "\"\" context \"\""),
                       global,
                       localeReading("  0x1 E_1 \"\xc3\x9c"
                                     "bertemperatur 90 \xc2\xb0"
                                     "C\"")}
        << QString() << true << false;
}

void TestParser::parseSnippet()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    QFETCH(bool, result);
    QFETCH(bool, valid);

    // Every row overwrites the same file, which is why the base name expected below is a constant.
    const QString path = write(QStringLiteral("snippet.h"), text);
    OxErrHeaderFileParser parser;
    // Starts empty, so a row that expects an empty message shows that the parser wrote none.
    QString errorMessage;
    QCOMPARE(parser.parseHeaderFile(path, errorMessage), result);
    QCOMPARE(catalogue(parser), expected);
    QCOMPARE(errorMessage, withPath(message, path));
    QCOMPARE(parser.isValid(), valid);
    // The base name and the path are checked for failing rows as well: once the file is open they
    // are set, even if the parse then returns false.
    QCOMPARE(OxErrParserAccess::module(parser).headerBaseName, QStringLiteral("snippet"));
    QCOMPARE(OxErrParserAccess::sourceFileName(parser), path);
}

// Reads a complete header, with module keys, sub-modules and both kinds of error-code block
// working together.
void TestParser::axisExample()
{
    OxErrHeaderFileParser parser;
    QString errorMessage;
    QVERIFY(
        parser.parseHeaderFile(QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h"), errorMessage));
    QCOMPARE(errorMessage, QString());
    QVERIFY(parser.isValid());
    // The value 0x1 occurs under 0x0 and under 0x400 without a clash. AXIS_SUB_LIMITS has no error
    // codes and is still listed.
    const QStringList expected = textLines({
        "module 0x300000 \"Axis control\" file \"axis_errors\" context \"axis\"",
        "sub 0x0 GLOBAL_SUBMODULE \"global_SubModule\"",
        "  0x1 AXIS_ERR_NOT_INITIALISED \"Axis module not initialised\"",
        "sub 0x400 AXIS_SUB_DRIVE \"Drive interface\"",
        "  0x1 AXIS_ERR_DRIVE_NOT_READY \"Drive not ready\"",
        "  0x2 AXIS_ERR_DRIVE_HOT \"Drive overtemperature\"",
        "sub 0x800 AXIS_SUB_LIMITS \"Limit switches\"",
    });
    QCOMPARE(catalogue(parser), expected);
    QCOMPARE(OxErrParserAccess::module(parser).headerBaseName, QStringLiteral("axis_errors"));
}

// The rows come from the directory, so an example header added there is tested without a change
// here.
void TestParser::bundledExamples_data()
{
    QTest::addColumn<QString>("path");
    const QDir examples(QStringLiteral(OXERR_EXAMPLES_DIR));
    const QStringList names = examples.entryList({QStringLiteral("*.h")}, QDir::Files);
    // A wrong directory would give an empty list and so no rows; the check turns that into a
    // failure.
    QVERIFY(!names.isEmpty());
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << examples.filePath(name);
}

void TestParser::bundledExamples()
{
    QFETCH(QString, path);
    OxErrHeaderFileParser parser;
    // Both ways of judging a file have to agree on the examples: the quick check for a marker and
    // the full parse.
    QVERIFY(parser.isErrorHeaderFile(path));
    QString errorMessage;
    QVERIFY(parser.parseHeaderFile(path, errorMessage));
    QCOMPARE(errorMessage, QString());
    QVERIFY(parser.isValid());
    QVERIFY(!OxErrParserAccess::module(parser).subModules.isEmpty());
}

void TestParser::unopenableFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << dir.filePath(QStringLiteral("missing.h"));
    QTest::newRow("missing directory") << dir.filePath(QStringLiteral("nowhere/axis.h"));
    // A directory whose name ends like a header, so the suffix cannot be what leads to the
    // refusal.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.h")));
    QTest::newRow("directory") << dir.filePath(QStringLiteral("folder.h"));
}

void TestParser::unopenableFile()
{
    QFETCH(QString, path);
    // QFile itself supplies the expected text, since the wording depends on the system. The parser
    // has to pass on exactly this reason.
    QFile probe(path);
    QVERIFY(!probe.open(QIODevice::ReadOnly));
    const QString expectedMessage = probe.errorString();
    QVERIFY(!expectedMessage.isEmpty());

    // The parser is filled first, so the checks at the end can show that a file it cannot open
    // leaves catalogue, base name, path and validity as they were.
    OxErrHeaderFileParser parser;
    const QString axis = QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h");
    QString errorMessage;
    QVERIFY(parser.parseHeaderFile(axis, errorMessage));
    const QStringList before = catalogue(parser);

    // A failed open replaces an older message, unlike a bad ModuleCode, which returns false and
    // leaves the old message in place.
    errorMessage = QStringLiteral("earlier message");
    QVERIFY(!parser.parseHeaderFile(path, errorMessage));
    QCOMPARE(errorMessage, expectedMessage);
    QCOMPARE(catalogue(parser), before);
    QCOMPARE(OxErrParserAccess::module(parser).headerBaseName, QStringLiteral("axis_errors"));
    QCOMPARE(OxErrParserAccess::sourceFileName(parser), axis);
    QVERIFY(parser.isValid());
}

// A second parse adds to the first. Fields the second header names are replaced, here module name
// and context, and those it leaves out are kept, here module code and text file.
void TestParser::twoHeadersIntoOneObject()
{
    const QString first =
        write(QStringLiteral("first.h"),
              header(textLines({"//**ModuleCode:0x300000", "//**ModuleName:First",
                                "//**TextFile:file1", "//**TextContext:context1"}) +
                     subModuleBlock +
                     errorBlock(QStringLiteral("SUB_A"), {"//**Text:One", "#define E_1 0x1"})));
    // Uses SUB_A without defining it, which works only because the sub-module is still there from
    // the first header. It also reuses the key 0x800, so SUB_B2 replaces SUB_B.
    const QString second =
        write(QStringLiteral("second.h"),
              header({"//**ModuleName:Second", "//**TextContext:context2", "//**ErrBeginSubModules",
                      "//**Name:Other limits", "#define SUB_B2 0x800", "//**Name:Third",
                      "#define SUB_C 0xC00", "//**ErrEndSubModules", "//**ErrBeginErrorCodes:SUB_A",
                      "//**Text:Two", "#define E_2 0x2", "//**ErrEndErrorCodes"}));

    OxErrHeaderFileParser parser;
    QString errorMessage;
    QVERIFY(parser.parseHeaderFile(first, errorMessage));
    QVERIFY(parser.parseHeaderFile(second, errorMessage));
    QCOMPARE(errorMessage, QString());
    const QStringList expected = textLines({
        "module 0x300000 \"Second\" file \"file1\" context \"context2\"",
        subA,
        "  0x1 E_1 \"One\"",
        "  0x2 E_2 \"Two\"",
        "sub 0x800 SUB_B2 \"Other limits\"",
        "sub 0xc00 SUB_C \"Third\"",
    });
    QCOMPARE(catalogue(parser), expected);
    QCOMPARE(OxErrParserAccess::module(parser).headerBaseName, QStringLiteral("second"));
    // Path and base name belong to the last header read, although parts of the catalogue come from
    // the first.
    QCOMPARE(OxErrParserAccess::sourceFileName(parser), second);
    QVERIFY(parser.isValid());
}

// clear resets the sub-modules, the module name and the module code. Text file, text context, base
// name and path stay, so an object that is used again carries them into its next catalogue unless
// the next header sets them.
void TestParser::clearKeepsFileFields()
{
    const QString first =
        write(QStringLiteral("kept.h"),
              header(textLines({"//**ModuleCode:0x300000", "//**ModuleName:First",
                                "//**TextFile:file1", "//**TextContext:context1"}) +
                     subModuleBlock));
    OxErrHeaderFileParser parser;
    QString errorMessage;
    QVERIFY(parser.parseHeaderFile(first, errorMessage));
    parser.clear();

    const OxErrModule& module = OxErrParserAccess::module(parser);
    QVERIFY(module.subModules.isEmpty());
    // Stricter than isEmpty: the name has to be back in its initial null state.
    QVERIFY(module.moduleName.isNull());
    QCOMPARE(module.moduleCode, 0);
    QCOMPARE(module.textFile, QStringLiteral("file1"));
    QCOMPARE(module.textContext, QStringLiteral("context1"));
    QCOMPARE(module.headerBaseName, QStringLiteral("kept"));
    QCOMPARE(OxErrParserAccess::sourceFileName(parser), first);
    QVERIFY(!parser.isValid());

    // A parse after clear starts from the kept fields only.
    const QString second =
        write(QStringLiteral("after.h"), header(globalBlock({"//**Text:One", "#define E_1 0x1"})));
    QVERIFY(parser.parseHeaderFile(second, errorMessage));
    QCOMPARE(errorMessage, QString());
    const QStringList expected = textLines(
        {"module 0x0 \"\" file \"file1\" context \"context1\"", global, "  0x1 E_1 \"One\""});
    QCOMPARE(catalogue(parser), expected);
}

// A parse writes the message only when it has something to report, so a caller that reuses a
// string must empty it first. "earlier" stands for such a leftover.
void TestParser::messageIsNeverCleared_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("result");

    QTest::newRow("clean parse") << header(subModuleBlock) << QStringLiteral("earlier") << true;
    // The awkward case for a caller: the result is false, but the text still comes from an earlier
    // call.
    QTest::newRow("ModuleCode failure")
        << header(textLines({"//**ModuleCode:none"}) + subModuleBlock) << QStringLiteral("earlier")
        << false;
    // The reverse case: the message is new while the result is true, so the result alone does not
    // reveal a failed block.
    QTest::newRow("failing block overwrites")
        << header(globalBlock({"#define E_1 0x1"}))
        << QStringLiteral("File: %1, error text is missing for E_1") << true;
}

void TestParser::messageIsNeverCleared()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, result);

    const QString path = write(QStringLiteral("message.h"), text);
    OxErrHeaderFileParser parser;
    QString errorMessage = QStringLiteral("earlier");
    QCOMPARE(parser.parseHeaderFile(path, errorMessage), result);
    QCOMPARE(errorMessage, withPath(message, path));
}

// Three spellings of one file. The message and the stored path must repeat each as it was passed,
// neither cleaned up nor made absolute.
void TestParser::relativePathInMessages_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << QStringLiteral("rel/bad.h");
    QTest::newRow("dot") << QStringLiteral("./rel/bad.h");
    QTest::newRow("double slash and dot-dot") << QStringLiteral("rel//../rel/bad.h");
}

void TestParser::relativePathInMessages()
{
    QFETCH(QString, path);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("rel")));
    // The L suffix makes the define fail, which is the simplest way to a message that quotes the
    // path.
    write(QStringLiteral("rel/bad.h"), header(globalBlock({"//**Text:T", "#define E_1 1L"})));

    // Must stay alive until the parse is done, because the relative paths are resolved against it.
    const CurrentDirectory current(dir.path());
    OxErrHeaderFileParser parser;
    QString errorMessage;
    QVERIFY(parser.parseHeaderFile(path, errorMessage));
    QCOMPARE(errorMessage,
             QStringLiteral("File: ") + path + QStringLiteral(", couldn't convert 1L to int"));
    QCOMPARE(OxErrParserAccess::sourceFileName(parser), path);
    QCOMPARE(OxErrParserAccess::module(parser).headerBaseName, QStringLiteral("bad"));
}

// Only the last suffix is removed, so "axis.h.in" gives "axis.h", and a name without a dot stays
// whole.
void TestParser::headerBaseName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("baseName");
    QTest::newRow("two dots") << QStringLiteral("axis.errors.h") << QStringLiteral("axis.errors");
    QTest::newRow("one dot") << QStringLiteral("axis_errors.h") << QStringLiteral("axis_errors");
    QTest::newRow("no suffix") << QStringLiteral("axis") << QStringLiteral("axis");
    QTest::newRow("other suffix") << QStringLiteral("axis.h.in") << QStringLiteral("axis.h");
}

void TestParser::headerBaseName()
{
    QFETCH(QString, name);
    QFETCH(QString, baseName);
    // The dot in the directory name is deliberate. For the file "axis", which has no suffix, it
    // must not be taken for the start of one.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("names.d")));
    const QString path = write(QStringLiteral("names.d/") + name, header({"//**ModuleCode:1"}));
    OxErrHeaderFileParser parser;
    QString errorMessage;
    QVERIFY(parser.parseHeaderFile(path, errorMessage));
    QCOMPARE(OxErrParserAccess::module(parser).headerBaseName, baseName);
}

// Changes a copy by a parse and an assigned object by clear, then checks all three. Shared data
// would show as a change in an object that was not touched.
void TestParser::copiesAreIndependent()
{
    const QString first = write(
        QStringLiteral("copy1.h"),
        header(textLines({"//**ModuleCode:0x300000", "//**ModuleName:First"}) + subModuleBlock +
               errorBlock(QStringLiteral("SUB_A"), {"//**Text:One", "#define E_1 0x1"})));
    // SUB_A is not defined here, so parsing this into the copy succeeds without a message only if
    // the copy took over the sub-modules.
    const QString second =
        write(QStringLiteral("copy2.h"),
              header({"//**ModuleName:Second", "//**ErrBeginErrorCodes:SUB_A", "//**Text:Two",
                      "#define E_2 0x2", "//**ErrEndErrorCodes"}));

    OxErrHeaderFileParser original;
    QString errorMessage;
    QVERIFY(original.parseHeaderFile(first, errorMessage));
    const QStringList before = catalogue(original);

    OxErrHeaderFileParser copy(original);
    QCOMPARE(catalogue(copy), before);
    QCOMPARE(OxErrParserAccess::sourceFileName(copy), first);
    QVERIFY(copy.parseHeaderFile(second, errorMessage));
    QCOMPARE(errorMessage, QString());

    OxErrHeaderFileParser assigned;
    assigned = copy;
    assigned.clear();

    // The original is compared after both changes, so this covers the parse into the copy as well
    // as the clear.
    QCOMPARE(catalogue(original), before);
    QCOMPARE(OxErrParserAccess::sourceFileName(original), first);
    const QStringList afterSecond =
        textLines({"module 0x300000 \"Second\" file \"\" context \"\"", subA, "  0x1 E_1 \"One\"",
                   "  0x2 E_2 \"Two\"", subB});
    QCOMPARE(catalogue(copy), afterSecond);
    // Empty because neither header sets a text file or a context; clear would have kept those, and
    // a module line would appear.
    QCOMPARE(catalogue(assigned), QStringList());
    // The path came with the assignment and survives clear, so it names the second header.
    QCOMPARE(OxErrParserAccess::sourceFileName(assigned), second);
}

// The check looks for a line that starts with a marker after optional blanks. It does not judge
// the keyword, so a bare marker or an unknown key such as "x" is enough.
void TestParser::isErrorHeaderFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: the file is not written
    QTest::addColumn<bool>("expected");

    QTest::newRow("marker in the last line, indented, no line feed")
        << "last.h" << QByteArray("#define A 1\n// comment\n   //**x") << true;
    QTest::newRow("marker in the last line, tab before it")
        << "tab.h" << QByteArray("#define A 1\n\t//**ModuleCode:0x1\n") << true;
    QTest::newRow("marker in the first line") << "first.h" << QByteArray("//**\n") << true;
    QTest::newRow("CRLF lines") << "crlf.h" << QByteArray("#define A 1\r\n//**Name:x\r\n") << true;
    // The first line is 1048576 bytes long, so a marker far into the file has to be found too.
    QTest::newRow("marker after a long line")
        << "long.h" << QByteArray(1 << 20, 'x') + QByteArray("\n//**\n") << true;
    QTest::newRow("defines and plain comments only")
        << "plain.h"
        << QByteArray("#ifndef A_H\n#define A_H\n// comment\n/** doc */\n#define B 0x1\n#endif\n")
        << false;
    QTest::newRow("marker after code on a line")
        << "code.h" << QByteArray("int a; //**ModuleCode:0x1\n") << false;
    QTest::newRow("near misses") << "near.h" << QByteArray("//*\n// **\n/ /**\n///*\n") << false;
    // QByteArray("") is empty but not null, so the file is written with no content. The null value
    // in the next row means it is not created.
    QTest::newRow("empty file") << "empty.h" << QByteArray("") << false;
    QTest::newRow("missing file") << "missing.h" << QByteArray() << false;
    // The ending ".d" tells the test to create a directory under this name instead of a file.
    QTest::newRow("directory") << "folder.d" << QByteArray() << false;
}

void TestParser::isErrorHeaderFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);

    const QString path = dir.filePath(name);
    if (name.endsWith(QLatin1String(".d")))
        QVERIFY(QDir(dir.path()).mkpath(name));
    else if (!content.isNull())
        QVERIFY(OxErrTest::writeFile(path, content));

    // The check neither reads nor changes the object's catalogue.
    OxErrHeaderFileParser parser;
    // A filled parser is needed here; with an empty one a check that wiped the catalogue would go
    // unnoticed.
    QString errorMessage;
    QVERIFY(
        parser.parseHeaderFile(QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h"), errorMessage));
    const QStringList before = catalogue(parser);
    QCOMPARE(parser.isErrorHeaderFile(path), expected);
    QCOMPARE(catalogue(parser), before);
    QCOMPARE(OxErrParserAccess::module(parser).headerBaseName, QStringLiteral("axis_errors"));
}

// No application object is created, as these tests need only files and strings. One that relies on
// an event loop would need another main macro.
QTEST_APPLESS_MAIN(TestParser)

#include "tst_parser.moc"
