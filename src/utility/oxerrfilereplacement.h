#ifndef OXERR_FILEREPLACEMENT_H
#define OXERR_FILEREPLACEMENT_H

#include <QtCore/QString>

// Writing a file in place of a target path without writing through whatever
// stands there. Qt's QSaveFile follows a symbolic link at its path and writes
// to the link's target, and renames over a device node or FIFO as over a
// file. Here the writer is handed a stand-in file created afresh beside the
// target, and commit() renames the stand-in over the target path itself: the
// rename replaces the directory entry, never what a link names, so nothing
// outside the target's directory is written even when the entry changes
// between the check and the rename.
//
// Use: refusal(); begin(); write to standInPath() (through QSaveFile or a
// container); commit(). A replacement that is not committed removes its
// stand-in when destroyed.
class OxErrFileReplacement
{
public:
    explicit OxErrFileReplacement(const QString& target);
    ~OxErrFileReplacement();

    OxErrFileReplacement(const OxErrFileReplacement&) = delete;
    OxErrFileReplacement& operator=(const OxErrFileReplacement&) = delete;

    /// Why the target is not replaced, as the end of a sentence ("it is a
    /// symbolic link", "it is a directory", "it is a device", "it is a FIFO",
    /// "it is a socket"); null for a regular file or a missing one.
    QString refusal() const;

    /// Creates the stand-in with the permissions a new file or the existing
    /// target has. False when the target is refused, exists but is not
    /// writable, or no file can be created in its directory; errno then
    /// holds the reason of the system call that failed.
    bool begin();

    /// The stand-in, after a successful begin().
    QString standInPath() const;

    /// Renames the stand-in over the target; false (the stand-in removed, the
    /// target untouched) when that fails.
    bool commit();

private:
    QString m_target;
    QString m_standIn;
};

#endif // OXERR_FILEREPLACEMENT_H
