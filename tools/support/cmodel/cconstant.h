#ifndef OXERR_TOOL_CCONSTANT_H
#define OXERR_TOOL_CCONSTANT_H

#include "cinteger.h"
#include "ctokens.h"

#include <QtCore/QHash>

namespace OxErrTool {

/// Where C reads an integer expression.
enum class CContext
{
    /// As a program reads it, in the target's types.
    Program,
    /// As #if reads it once every identifier has become 0: each signed type
    /// acts as intmax_t and each unsigned one as uintmax_t, both 64 bits, and
    /// the comma operator is taken as gcc takes it.
    Condition
};

/// The integer types that names stand for besides C's keywords: typedefs.
using CTypedefs = QHash<QString, CInteger::Type>;

/// What an integer constant expression comes to.
struct CEvaluation
{
    bool known = false;
    CInteger value;
    /// Why it is not known.
    QString reason;
    /// The index of the identifier that stopped it, one that names neither a
    /// type nor a value; -1 if none did. The reason names it too.
    int identifier = -1;
};

/// The value of tokens, macros already replaced, as one integer constant
/// expression under C's rules for the target: the types of literals, the
/// integer promotions and the usual arithmetic conversions, casts that wrap
/// as gcc wraps. What C leaves undefined makes it unknown where C evaluates
/// it, not in an operand that ?:, && or || skips: division by zero, signed
/// overflow (gcc wraps, but no program may count on it), a shift by a
/// negative count or by the width or more, a left shift of a negative
/// value. Right shifts of negative values are arithmetic, as the target's
/// compilers make them. Casts to _Bool, char and short keep their type, as
/// _Generic sees it. Nesting is bounded, so that no text exhausts the stack.
CEvaluation evaluateCConstant(const QVector<CToken>& tokens, const CTypedefs& typedefs,
                              CContext context = CContext::Program);

/// The integer type that tokens [from, to) name, such as "unsigned long int",
/// "const DWORD" or "unsigned __int64"; false if they name none.
bool cIntegerType(const QVector<CToken>& tokens, int from, int to, const CTypedefs& typedefs,
                  CInteger::Type& type);

} // namespace OxErrTool

#endif // OXERR_TOOL_CCONSTANT_H
