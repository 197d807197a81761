#ifndef OXERR_TOOL_TSUPDATE_H
#define OXERR_TOOL_TSUPDATE_H

#include "tsfile.h"
#include "tssources.h"

namespace OxErrTool {

/// How many messages a .ts file holds after an update, as lupdate counts
/// them.
struct TsCounts
{
    int finished = 0;
    int unfinished = 0;
    /// Of the unfinished: sources that had no message before.
    int added = 0;
    /// Messages whose source is gone (kept as vanished or obsolete).
    int gone = 0;
    /// Messages whose source is gone, dropped (--no-obsolete).
    int dropped = 0;
};

/// Brings file up to the sources, as lupdate brings a .ts file up to a
/// program's texts:
/// - a source that has a message keeps it, with its translation and state
///   (one that had vanished is back: finished again, or unfinished);
/// - a source whose use had another text before (the same symbol, or the
///   same module's name) is a new unfinished message that offers the old
///   translation, with the old text as its old source;
/// - any other source is a new unfinished message without translation;
/// - a message whose source is gone becomes vanished (finished before) or
///   obsolete (unfinished before), or is dropped with noObsolete; so are
///   the messages of a context that no catalogue has any more.
/// Locations and translator's notes are those of the sources.
TsCounts updateTsFile(TsFile& file, const TsSourceFile& sources, bool noObsolete);

} // namespace OxErrTool

#endif // OXERR_TOOL_TSUPDATE_H
