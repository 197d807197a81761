#ifndef OXERR_TOOL_CHEADERMODEL_H
#define OXERR_TOOL_CHEADERMODEL_H

#include "cinteger.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <memory>

namespace OxErrTool {

struct CHeaderModelData;

/// What C makes of a define or an expression of a header.
struct CMeaning
{
    /// Whether it is an integer constant expression whose value C defines.
    bool known = false;
    CInteger value;
    /// Why it is not known, in words for the header's author, such as "it
    /// uses FOO, which the header does not define".
    QString reason;
    /// Whether the define lies in the groups that #if and its kin keep.
    bool active = true;
    /// False where the define's group, or a name that the value uses, hangs
    /// on a condition the model could not evaluate (__has_include(...), a
    /// division by zero in #if, ...). The model reads such a group as kept
    /// and its #elif and #else groups as left out, and takes every name
    /// that any of them defines or undefines as uncertain.
    bool certain = true;
};

/// An object-like #define of a header.
struct CDefine
{
    /// The 1-based physical lines of its logical line: the first, and the
    /// last where backslashes or a comment carry it on.
    int line = 0;
    int lastLine = 0;
    QString symbol;
    /// Its replacement as C spells it, comments gone.
    QString body;
    bool active = true;
    bool certain = true;
};

/// A header as C sees it on the target (ctarget.h), once included: its
/// #if groups followed, its macros defined and undefined in order, its
/// simple integer typedefs ("typedef unsigned long DWORD;") known for casts,
/// and the value of each object-like define. #include, #pragma, #error and
/// #line are passed over: no other file is read, so the names that other
/// headers define are not known.
///
/// A define's value is that of its replacement at its own line, its other
/// macros as they stand at the end of the header, which is what a program
/// that includes the header sees. Every define is evaluated when the model
/// is made, each within a bound of work (a million tokens of macro
/// replacement) and the header within twice that, beyond which each still
/// has a small allowance for itself; so no header costs more time and
/// memory than its size allows, and a value beyond a bound is "too large to
/// evaluate". A made model does not change; copies share it.
class CHeaderModel
{
public:
    /// The header's lines, without their line breaks (headerLines()), their
    /// bytes read as Latin-1.
    explicit CHeaderModel(const QList<QByteArray>& lines);

    /// The value of the object-like define on that 1-based physical line, or
    /// on any line its backslashes or a comment continue it to; unknown,
    /// with the reason, for a function-like one or a line without a define.
    CMeaning defineAt(int line) const;
    /// The value of an expression as the body of a define is read, with the
    /// macros of the end of the header.
    CMeaning evaluate(const QString& text) const;
    /// Whether symbol is a macro at the end of the header: the target's
    /// predefined macros count unless the header undefines them.
    bool isDefined(const QString& symbol) const;
    /// Every object-like define of the header in line order, those in
    /// groups left out included.
    QVector<CDefine> objectDefines() const;

private:
    std::shared_ptr<const CHeaderModelData> d;
};

} // namespace OxErrTool

#endif // OXERR_TOOL_CHEADERMODEL_H
