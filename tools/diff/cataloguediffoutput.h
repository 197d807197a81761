#ifndef OXERR_TOOL_CATALOGUEDIFFOUTPUT_H
#define OXERR_TOOL_CATALOGUEDIFFOUTPUT_H

#include "cataloguediff.h"

#include <QtCore/QJsonObject>

QT_BEGIN_NAMESPACE
class QTextStream;
QT_END_NAMESPACE

// How the tool shows the difference of two catalogue sets: a listing grouped
// by module for people, JSON with the same content for programs, and the
// incompatible changes as compiler-form errors for a build.
namespace OxErrTool {

class Console;

/// One block per module in ascending order of module code: what changed in
/// the module itself, then its sub-modules by key, then its codes in
/// ascending order.
void writeDifferenceListing(QTextStream& out, const CatalogueDifference& difference);

QJsonObject differenceJson(const CatalogueDifference& difference);

/// FILE:LINE: error: TEXT for each incompatible change, in the listing's
/// order; FILE: error: where no header line is known.
void reportIncompatibleChanges(Console& console, const CatalogueDifference& difference);

} // namespace OxErrTool

#endif // OXERR_TOOL_CATALOGUEDIFFOUTPUT_H
