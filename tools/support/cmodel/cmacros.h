#ifndef OXERR_TOOL_CMACROS_H
#define OXERR_TOOL_CMACROS_H

#include "ctokens.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace OxErrTool {

/// A macro as #define makes it.
struct CMacro
{
    QString name;
    bool functionLike = false;
    /// The last parameter takes the rest of the arguments: "...", whose name
    /// is __VA_ARGS__, or gcc's "NAME...".
    bool variadic = false;
    QStringList parameters;
    QVector<CToken> body;
};

/// The macros in force, by name.
using CMacroTable = QHash<QString, CMacro>;

/// Reads the part of a #define line after "define": the macro, or false
/// with the reason where C refuses it (no name, a bad parameter list, ##
/// at either end, # before no parameter).
bool readCMacro(const QVector<CToken>& tokens, int from, CMacro& macro, QString& reason);

/// What macro replacement makes of tokens.
struct CExpansion
{
    bool complete = false;
    QVector<CToken> tokens;
    /// Why it did not finish: a call without its closing parenthesis, a
    /// paste that makes no token, more work than the budget.
    QString reason;
    /// Whether an identifier of the watched names took part, as a macro or
    /// as an identifier left.
    bool touched = false;
    /// Whether the budget stopped it.
    bool exhausted = false;
    /// The part of the budget it used.
    int work = 0;
};

/// Replaces macros in tokens as C does, and as gcc does where C leaves a
/// choice: arguments replaced before they go in, those of # and ## as they
/// are, the result read again with what follows it. A macro is disabled
/// while its replacement is read, and a name of it met then is never
/// replaced after (gcc's "painted" tokens). hidden is disabled throughout,
/// as inside its own replacement. The work is bounded: every token made or
/// moved counts against budget, and so does every character of the tokens
/// that # and ## make; arguments nest to a bounded depth.
CExpansion expandCMacros(const QVector<CToken>& tokens, const CMacroTable& macros, int budget,
                         const QString& hidden = QString(),
                         const QSet<QString>& watched = QSet<QString>());

} // namespace OxErrTool

#endif // OXERR_TOOL_CMACROS_H
