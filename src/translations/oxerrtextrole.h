#ifndef OXERR_TEXTROLE_H
#define OXERR_TEXTROLE_H

#include <QtCore/QString>

// Where a catalogue's text is used, as a translation file tells uses apart.
// A text that a context uses in one role only is one message, whatever the
// number of its uses (identical error texts are translated once). A text
// used in two roles (a module named "Timeout" and an error text "Timeout")
// is one message per role, the role its disambiguation (Qt Linguist's
// <comment>, the third argument of tr()), so that each can be translated on
// its own. A look-up asks with the role; QTranslator falls back to the
// message without one, which is how every other text is found.
namespace OxErrTextRole {

inline QString moduleName()
{
    return QStringLiteral("module name");
}

inline QString subModuleName()
{
    return QStringLiteral("sub-module name");
}

inline QString errorText()
{
    return QStringLiteral("error text");
}

} // namespace OxErrTextRole

#endif // OXERR_TEXTROLE_H
