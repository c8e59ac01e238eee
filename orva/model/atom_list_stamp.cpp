/*
 * Turns a stale AtomListStamp into a refusal: the user sees kAtomListChanged and the caller writes
 * nothing, while a fresh stamp, or one never taken, passes.
 */
#include "orva/model/atom_list_stamp.h"

namespace orva {

const char *const kAtomListChanged =
    "This window was filled before the atoms changed (another file was opened or imported, or "
    "atoms were deleted, added or sorted), so what it shows may name other atoms now.  Nothing "
    "has been changed: check the atoms and try again.";

bool AtomListStamp::Refuse(const Workspace &ws, common::Dialogs &dialogs) const {
  if (!Stale(ws))
    return false;
  dialogs.Message(kAtomListChanged);
  return true;
}

} // namespace orva
