#ifndef OXERR_QMCHECK_H
#define OXERR_QMCHECK_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

// QTranslator trusts the offsets and lengths inside a compiled translation
// file (.qm): a look-up follows them without checking them against the file,
// and a damaged or crafted file makes it read far outside. A file is
// therefore checked whole, with every place a look-up can reach, before Qt
// sees it:
//   the signature, then blocks of one tag byte, a 32-bit length and that
//   many bytes, which cover the file exactly;
//   the hash table (Hashes): pairs of hash and offset, each offset at a
//   message inside the Messages block;
//   each message: tagged fields (translation, source, context, comment,
//   obsolete marker), each within the block, up to its end tag;
//   the context table (Contexts): a table size other than 0, its slots
//   inside the block, each slot's chain of length-prefixed names ending
//   within the block.
// A file that names further files to load (Dependencies) is refused too:
// QTranslator would open them by the names the file gives. Each byte of a
// block is walked at most once, so the check costs the file's size, whatever
// the file claims.

/// Why bytes are no translation file that QTranslator can answer from
/// safely, as the end of a sentence ("it has no .qm signature", "its block
/// of messages claims 4000 bytes where 120 are left", ...); null when sound.
QString oxErrQmProblem(const QByteArray& bytes);

#endif // OXERR_QMCHECK_H
