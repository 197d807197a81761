#ifndef OXERR_STANDINS_H
#define OXERR_STANDINS_H

#include <QtCore/QByteArray>

// The stand-ins that saves are writing at this moment, so that a program
// ended by a signal can remove them from its handler instead of leaving
// empty temporary files in its output folders. Registering costs a slot of
// a fixed table; a save beyond the table's size still works, but its
// stand-in is not removed by removeAll().
namespace OxErrStandIns {

/// Registers a stand-in by its native path; the slot to give to remove(), or
/// -1 when the table is full.
int add(const QByteArray& nativePath);
/// Forgets a slot that add() returned (-1: nothing).
void remove(int slot);
/// Removes the file of every registered stand-in. Only calls that are safe
/// in a signal handler: for one that ends the program.
void removeAll();

} // namespace OxErrStandIns

#endif // OXERR_STANDINS_H
