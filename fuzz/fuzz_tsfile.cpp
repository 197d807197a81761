// Arbitrary bytes as a translator's .ts file: read, written back, and brought
// up to the texts of the example axis catalogue as ts brings it. What is read
// writes back to a file that reads back to the same file; the update's counts
// add up to the messages it was given and made; a second update finds every
// text in its place and changes nothing.

#include "fuzzsupport.h"
#include "tsfile.h"
#include "tssources.h"
#include "tsupdate.h"

#include <oxerr/oxerrheaderfileparser.h>

using namespace OxErrFuzz;
using namespace OxErrTool;

namespace {

// A .ts file is read whole; beyond this size the fuzzer learns nothing more.
constexpr size_t MaxInput = 1 << 20;

// The sources of the axis example with the lines of its defines, as ts finds
// them in the header.
TsSourceFile axisSources()
{
    const QString path = QStringLiteral(OXERR_EXAMPLES_DIR "/axis_errors.h");
    OxErrHeaderFileParser parser;
    QString message;
    OXERR_FUZZ_CHECK(parser.parseHeaderFile(path, message));
    QFile file(path);
    OXERR_FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    TsModuleLines lines;
    lines.fileName = QStringLiteral("axis_errors.h");
    int number = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        ++number;
        if (line.startsWith("//**ModuleName:"))
            lines.moduleNameLine = number;
        else if (line.startsWith("#define "))
            lines.defineLines.insert(QString::fromLatin1(line.mid(8).split(' ').value(0)), number);
    }
    TsSources sources;
    OXERR_FUZZ_CHECK(sources.add(OxErrParserAccess::module(parser), lines).isEmpty());
    OXERR_FUZZ_CHECK(sources.files().size() == 1);
    return sources.files().first();
}

int messageCount(const TsFile& file)
{
    int count = 0;
    for (const TsContext& context : file.contexts)
        count += context.messages.size();
    return count;
}

int sourceCount(const TsSourceFile& sources)
{
    int count = 0;
    for (const TsSourceFile::Context& context : sources.contexts)
        count += context.sources.size();
    return count;
}

// The file written, read again and written again: the same bytes, and the
// same messages.
QByteArray checkWriteBack(const TsFile& file)
{
    const QByteArray written = writeTsFile(file);
    TsFile again;
    TsReadError error;
    if (!readTsFile(written, again, error))
        std::fprintf(stderr, "written file refused at %d:%d: %s\n", error.line, error.column,
                     qPrintable(error.text));
    OXERR_FUZZ_CHECK(readTsFile(written, again, error));
    OXERR_FUZZ_CHECK(again.contexts.size() == file.contexts.size());
    OXERR_FUZZ_CHECK(messageCount(again) == messageCount(file));
    OXERR_FUZZ_CHECK(writeTsFile(again) == written);
    return written;
}

void checkUpdate(const TsFile& read, const TsSourceFile& sources, bool noObsolete)
{
    TsFile updated = read;
    const TsCounts counts = updateTsFile(updated, sources, noObsolete);
    const int given = sourceCount(sources);
    // Every source has one message; each that is not new took one old
    // message, and every other old message is gone or dropped.
    OXERR_FUZZ_CHECK(counts.finished >= 0 && counts.unfinished >= 0);
    OXERR_FUZZ_CHECK(counts.finished + counts.unfinished == given);
    OXERR_FUZZ_CHECK(counts.added >= 0 && counts.added <= counts.unfinished);
    OXERR_FUZZ_CHECK(messageCount(read) == given - counts.added + counts.gone + counts.dropped);
    OXERR_FUZZ_CHECK(noObsolete ? counts.gone == 0 : counts.dropped == 0);
    OXERR_FUZZ_CHECK(messageCount(updated) == given + counts.gone);
    int finished = 0;
    int gone = 0;
    for (const TsContext& context : updated.contexts) {
        for (const TsMessage& message : context.messages) {
            finished += message.type == TsMessage::Finished;
            gone += message.isGone();
        }
    }
    OXERR_FUZZ_CHECK(finished == counts.finished);
    OXERR_FUZZ_CHECK(gone == counts.gone);
    const QByteArray written = checkWriteBack(updated);

    // Brought up to the same sources again, every source has its message.
    TsFile again = updated;
    const TsCounts second = updateTsFile(again, sources, noObsolete);
    OXERR_FUZZ_CHECK(second.added == 0);
    OXERR_FUZZ_CHECK(second.finished == counts.finished);
    OXERR_FUZZ_CHECK(second.unfinished == counts.unfinished);
    OXERR_FUZZ_CHECK(second.gone == counts.gone);
    OXERR_FUZZ_CHECK(second.dropped == 0);
    OXERR_FUZZ_CHECK(writeTsFile(again) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxInput)
        return 0;
    static const TsSourceFile sources = axisSources();
    TsFile file;
    TsReadError error;
    if (!readTsFile(bytes(data, size), file, error)) {
        OXERR_FUZZ_CHECK(!error.text.isEmpty());
        OXERR_FUZZ_CHECK(file.contexts.isEmpty() && file.language.isNull());
        return 0;
    }
    checkWriteBack(file);
    checkUpdate(file, sources, false);
    checkUpdate(file, sources, true);
    return 0;
}
