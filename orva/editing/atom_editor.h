// The one-atom editor: every stored field of one atom of the asymmetric unit as text, and the
// write-back of the edited texts; and the parameter setter that sets one parameter of every
// picked atom at once.
#pragma once
#include "orva/editing/atom_table.h"
#include "orva/model/workspace.h"

#include <array>
#include <string>
#include <vector>

namespace orva {

// Edit1..Edit10 the parameters, Edit11..Edit20 their codes, Edit21 label, Edit22 SFAC,
// Edit23 PART, Edit24 AFIX; index 0 unused.
using AtomEditorFields = std::array<std::string, 25>;

// The kind spinner's maximum (2 only when there are H atoms) and the index spinner's.
int EditorKindMax(const Workspace &ws);
int EditorIndexMax(const Workspace &ws, int kind);

// The fields of atom n of kind k (1 non-H, 2 H) as the editor shows them.
AtomEditorFields LoadAtomFields(const Workspace &ws, int k, int n);

struct AtomWriteResult {
  std::string message;
  bool written = false;             // the refresh steps are due
  std::vector<LabelChange> renamed; // for the instruction lines
  // A refused value: its field (1..10) shows this text again, the value the save writes.
  int fieldBack = 0;
  std::string fieldBackText;
};

// Writes the edited fields back. Every field is checked before anything is written: a text
// that is not a number throws ConversionError and nothing changes, and so does a value typed
// for a parameter whose code (as typed) ties it to a free variable. A text left as shown keeps
// the stored value whole; a tied parameter takes the value its code gives. A label already
// used by an atom of the same kind is refused with a message while the other fields are still
// written. AFIX 0 frees the atom's whole group (ReleaseAfixGroup: a rigid group is put to
// `confirm`, and No writes nothing). The view position follows the new coordinates through
// the reference points.
AtomWriteResult WriteAtomFields(Workspace &ws, int k, int n, const AtomEditorFields &fields,
                                const ConfirmFunction &confirm = {});

// The view position of fractional (x, y, z) through the cell corners of the reference points.
void ViewPositionFromFrac(const Workspace &ws, double x, double y, double z, double &cx, double &cy,
                          double &cz);

// The four ways of the parameter setter.
enum class SetterWay { None, AddNewFvar, UsePreDefined, FixedValue, UnfixedValue };

struct SetterResult {
  std::string message;
  bool close = false;   // the window hides and the view is redrawn twice
  bool changed = false; // the fixing window refresh and DetectConnection are due
};

// Sets parameter p (1..10) of every picked atom by `way`, with the code text `edit2` and the
// value text `edit4`, then releases the selection. Throws ConversionError before any change.
SetterResult SetParameterOfPicks(Workspace &ws, int p, SetterWay way, const std::string &edit2,
                                 const std::string &edit4);

// The code "Use PreDefined" offers: the last free variable with factor 1; none while only the
// scale factor exists.
std::string PreDefinedCode(int fvarCount);

extern const char *const kSetterNotDefined;
extern const char *const kSetterHAniso;

} // namespace orva
