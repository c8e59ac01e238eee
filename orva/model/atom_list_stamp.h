// What a window filled from the atom list keeps of it, so that it never writes into the atoms
// of another state: another structure, or a list whose indices name other atoms now.
#pragma once
#include "common/dialogs.h"
#include "orva/model/workspace.h"

#include <cstdint>

namespace orva {

class AtomListStamp {
public:
  // The window was filled (or a cell chosen) from the atom list as it is now.
  void Take(const Workspace &ws) {
    generation_ = ws.AtomListGeneration;
    taken_ = true;
  }
  // The atom list changed after Take (a window never filled holds nothing stale).
  bool Stale(const Workspace &ws) const { return taken_ && generation_ != ws.AtomListGeneration; }
  // A write from the window: when stale, the refusal is shown and true returned (the window
  // then closes or refills, and writes nothing).
  bool Refuse(const Workspace &ws, common::Dialogs &dialogs) const;

private:
  std::uint64_t generation_ = 0;
  bool taken_ = false;
};

// The refusal of a write from a window filled before the atom list changed.
extern const char *const kAtomListChanged;

} // namespace orva
