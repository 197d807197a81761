#ifndef OXERR_TOOL_ANSWERORIGIN_H
#define OXERR_TOOL_ANSWERORIGIN_H

#include <QtCore/QtGlobal>

#include <memory>

class OxErrModuleCache;

namespace OxErrTool {

/// Whether the error database answers a code from the code's own sub-module
/// or falls back to the module's global one. The getters do not say, and
/// the map queries are keyed by the records' code fields, which a compiled
/// file may hold apart from the keys that look-ups search: so each module is
/// read here once as the database reads it (from the locations as they are
/// set while asking) and searched by key, as the database searches it.
class AnswerOrigin
{
public:
    AnswerOrigin();
    ~AnswerOrigin();
    AnswerOrigin(const AnswerOrigin&) = delete;
    AnswerOrigin& operator=(const AnswerOrigin&) = delete;

    /// For a code that the database answers: true when the code's own
    /// sub-module has no entry under the code's error key, so the answer
    /// is the global sub-module's. A code of the global sub-module itself,
    /// or of a module that cannot be read, is answered by its own.
    bool fromGlobalSubModule(quint32 code);

private:
    /// The modules read so far, by the database's own loader.
    std::unique_ptr<OxErrModuleCache> m_modules;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_ANSWERORIGIN_H
