#ifndef OXERR_TOOL_HEADERFIXER_H
#define OXERR_TOOL_HEADERFIXER_H

#include "diagnostic.h"
#include "headerdiagnosis.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace OxErrTool {

/// Which reading of a decimal-looking value the author means.
enum class ValueReading
{
    Unchosen,
    Hexadecimal,
    Decimal
};

/// What the author allows fix to change.
struct FixChoices
{
    ValueReading reading = ValueReading::Unchosen;
    /// Whether a value may be written also where the literal gives the
    /// define another type or sign in C.
    bool changeCTypes = false;
};

/// A header with the fixes of its findings made.
struct FixedHeader
{
    QByteArray content;
    int made = 0;
    /// Fixes of decimal-looking values left for want of a chosen reading.
    int unchosen = 0;
    /// Fixes left since their line is no valid UTF-8 or another fix changed it.
    int skipped = 0;
    /// Fixes left since they would change a define's type or sign in C.
    int keptCMeaning = 0;
    /// How the fixes made with FixChoices::changeCTypes change C's types.
    QStringList cChanges;
};

/// Makes in content every fix the findings know; every other byte stays as
/// it was, line breaks included.
FixedHeader fixHeader(const QByteArray& content, const QList<Diagnostic>& findings,
                      const FixChoices& choices);

/// Makes every fix the diagnosis knows, checks the result again and fixes
/// it until no fix is left, so that fixing the result changes nothing; left
/// is the diagnosis of the result, named name.
FixedHeader fixHeaderCompletely(const HeaderDiagnosis& diagnosis, const QString& name,
                                const FixChoices& choices, HeaderDiagnosis& left);

} // namespace OxErrTool

#endif // OXERR_TOOL_HEADERFIXER_H
