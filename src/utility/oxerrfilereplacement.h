#ifndef OXERR_FILEREPLACEMENT_H
#define OXERR_FILEREPLACEMENT_H

#include <QtCore/QFile>
#include <QtCore/QString>

// Writing a file in place of a target path without writing through whatever
// stands there. Qt's QSaveFile follows a symbolic link at its path and writes
// to the link's target, and renames over a device node or FIFO as over a
// file. Here the writer gets a stand-in created afresh beside the target
// (O_CREAT | O_EXCL | O_NOFOLLOW: never a file that was already there, nor
// a link's target) and writes through the descriptor of that creation, never
// through a path another user could swap; commit() renames the stand-in over
// the target path itself. The rename replaces the directory entry, never what
// a link names, so nothing outside the target's directory is written even
// when entries change between the check, the writing and the rename.
//
// Use: refusal(); begin(); write to device() or, for a writer that takes a
// path, to descriptorPath(); commit(). A replacement that is not committed
// removes its stand-in when destroyed; one still being written is
// registered with OxErrStandIns for a signal handler to remove.
class OxErrFileReplacement
{
public:
    explicit OxErrFileReplacement(const QString& target);
    ~OxErrFileReplacement();

    OxErrFileReplacement(const OxErrFileReplacement&) = delete;
    OxErrFileReplacement& operator=(const OxErrFileReplacement&) = delete;

    /// Why the target is not replaced, as the end of a sentence ("it is a
    /// symbolic link", "it is a directory", "it is a device", "it is a FIFO",
    /// "it is a socket", "it is no regular file"); null for a regular file
    /// or a missing one.
    QString refusal() const;

    /// Creates the stand-in. Its mode is that of the existing target when
    /// the target belongs to the caller, else that of any new file (0666
    /// less the umask). False when the target is refused, exists but is not
    /// writable, or no file can be created in its directory; errno then
    /// holds the reason of the system call that failed.
    bool begin();

    /// After a successful begin(): the stand-in, open for writing through
    /// the descriptor that created it.
    QFile& device();

    /// After a successful begin(): a path that opens the stand-in's own
    /// descriptor (/proc/self/fd/N), for a writer that takes a path. What
    /// happens to the stand-in's directory entry does not change what it
    /// opens. On Windows the stand-in's path, which cannot be renamed or
    /// removed while the replacement holds it open.
    QString descriptorPath() const;

    /// Makes the written bytes durable and renames the stand-in over the
    /// target; false (the stand-in removed, the target untouched) when that
    /// fails.
    bool commit();

    /// Whether a file name is that of a stand-in, ".oxerr-" and 16 lower-case
    /// hexadecimal digits and ".tmp": one left behind by a save that was
    /// killed.
    static bool isStandInName(const QString& fileName);

private:
    void discard() noexcept;

    QString m_target;
    QString m_standIn;
    // The stand-in's path as the system takes it, made before the stand-in
    // is created: removing it then allocates nothing, so a replacement
    // destroyed because memory ran out still removes its stand-in.
#ifdef Q_OS_WIN
    QString m_nativeStandIn;
#else
    QByteArray m_nativeStandIn;
#endif
    int m_descriptor = -1;
    int m_registration = -1;
    QFile m_device;
};

#endif // OXERR_FILEREPLACEMENT_H
