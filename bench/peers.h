#ifndef OXERR_BENCH_PEERS_H
#define OXERR_BENCH_PEERS_H

// The same questions asked of two other catalogue systems, built from the
// same catalogue: GNU gettext (dgettext, in process, .mo files written by
// msgfmt) and Qt's QTranslator (.qm files written by lrelease). Each module
// becomes one catalogue holding, for every code the lookup samples can
// answer, its text and its symbol under the keys "T0x%08X" and "S0x%08X".

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <vector>

namespace OxErrPeers {

struct Answers
{
    QString text;
    QString symbol;
};

struct Input
{
    /// Where the peers' catalogues are written (kept between runs).
    QString directory;
    /// Every answerable code, by module code.
    QHash<quint32, QHash<quint32, Answers>> modules;
    quint32 firstAnswerModule = 0;
    quint32 firstAnswerCode = 0;
    const std::vector<long>* uniformCodes = nullptr;
    const std::vector<long>* skewedCodes = nullptr;
};

/// Writes the catalogues (when msgfmt and lrelease are there and the files
/// are not yet) and registers the peers' cases: first_answer/gettext and /qt,
/// lookup/gettext and /qt (uniform), lookup_skewed/gettext and /qt, and
/// memory/gettext and /qt. Registers nothing for a peer whose tool is
/// missing.
void registerAll(const Input& input);

} // namespace OxErrPeers

#endif // OXERR_BENCH_PEERS_H
