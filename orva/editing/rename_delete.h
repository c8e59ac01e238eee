// Apply actions that change which atoms exist and what they are called: Name, the two
// Renumber actions and the compaction that removes marked atoms from every table.
#pragma once
#include "orva/model/workspace.h"

#include <functional>
#include <string>
#include <vector>

namespace orva {

// The element and prefix of Name and Renumber.
struct NameControls {
  int element = 1;            // SpinEdit20
  std::string prefix = "Atm"; // Edit5
  int firstNumber = 1;        // SpinEdit21
};

// Name: picked atoms get the element and the next free labels; picked peaks become new
// isotropic atoms (marked for deletion as peaks). Returns the messages. Throws
// CapacityError when a table is full.
std::vector<std::string> NameAtoms(Workspace &ws, const NameControls &c);
// The next free label `prefix` N+1, N+2, ...: one that no atom (non-H or H) of residue
// `residue` holds, compared without regard to case as SHELXL does.
std::string NextFreeLabel(const Workspace &ws, const std::string &prefix, int &n, int residue);

// Renumber with numbers: `prefix` followed by firstNumber, firstNumber + 1, ... padded to five
// characters. Returns the rename pairs (trimmed) for the instruction lines. A new label that an
// atom of the same residue keeps (or another picked atom gets), or one longer than four
// characters, changes nothing: `refusal` then says why and no pairs are returned. Letters
// renumber the same way.
std::vector<RenamePair> RenumberWithNumbers(Workspace &ws, const NameControls &c,
                                            std::string *refusal = nullptr);

// Renumber with letters: a stem from the first picked label and the suffixes A .. Z, then
// numbers with one message per atom beyond the 26th.
struct LetterRenumber {
  std::vector<RenamePair> pairs;
  std::vector<std::string> messages;
};
LetterRenumber RenumberWithLetters(Workspace &ws);

// The compaction: atoms marked in DeleteMarks leave every per-atom table; the kept lines that
// stood before a deleted atom go to the atom written after it. Returns the messages (riding
// hydrogen atoms left without their parent).
std::vector<std::string> CompactMarkedAtoms(Workspace &ws);

// Deleting the marked atoms with the instruction lines: the lines that name a marked atom are
// put to `confirm`; on Yes the names are taken out of them (lines left with too few atoms are
// removed and listed) and the atoms compacted; on No nothing is deleted and the marks are
// cleared. An empty `confirm` takes the names out without asking. The entry point of every
// delete (Apply's Delete and Name, the Global Edition window).
using ConfirmFunction = std::function<bool(const std::string &)>;
struct DeleteOutcome {
  bool deleted = false;
  std::vector<std::string> messages;
};
DeleteOutcome DeleteMarkedAtoms(Workspace &ws, const ConfirmFunction &confirm);

// An AFIX code of a rigid group, whose atoms SHELXL fits to its shape in their order: m 5, 6,
// 7, 10, 11, or m >= 17.
bool RigidAfixCode(const std::string &code);

// Group g's code as its AFIX line gives it: the model's code field holds three characters, so
// a code of four figures, or one written after two blanks, does not fit it.
std::string AfixGroupCode(const Workspace &ws, int g);

// AFIX 0 for atom i of `kind`, whose AFIX field showed `group`: SHELXL cannot keep a group
// without one of its atoms, so the group is freed whole and its atoms named, as a delete frees
// a group that loses a member. A rigid group (with the groups that continue it) is first put
// to `confirm`; No changes nothing. A group of 0 or less (none, or an HFIX request) only sets
// the field to 0.
struct AfixRelease {
  bool refused = false;
  std::string message; // the atoms freed
};
AfixRelease ReleaseAfixGroup(Workspace &ws, int kind, int i, int group,
                             const ConfirmFunction &confirm);

extern const char *const kNonHToH;
extern const char *const kHRename;
extern const char *const kLettersExceeded;

} // namespace orva
