// Main window commands of the publication CIF: the automatic generation and the editor window.
#include "common/pacing.h"
#include "common/ui/guarded.h"
#include "orva/app/ui/windows.h"
#include "orva/cif/cif_merge.h"
#include "orva/cif/ui/cif_editor_window.h"
#include "orva/editing/fragment_locate.h"
#include "orva/editing/mouse_modes.h"
#include "orva/editing/picking.h"
#include "orva/editing/selection.h"
#include "orva/editing/ui/locate_distance_window.h"
#include "orva/editing/ui/locate_window.h"
#include "orva/view/geometry.h"
#include "orva/view/ui/main_window.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "common/ui/qt_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <QAction>
#include <QMenu>

namespace orva {

// The shared locate state is made here, before any locate command can read it through `Locate`.
void TForm1::BuildCifUi() {
  Locate = std::make_shared<LocateState>();
  QMenu *options = MenuNamed("Options");
  GenerateCIFAuto1 =
      options->addAction("Generate CIF (Auto)", this, &TForm1::GenerateCIFAuto1Click);
  ViewCIFGenerationWindow1 = options->addAction("View CIF Generation Window", this,
                                                &TForm1::ViewCIFGenerationWindow1Click);
}

// The editor is shrunk to fit within the main window if needed and then centred on it. Nothing
// happens until the editor window exists.
void TForm1::ViewCIFGenerationWindow1Click() {
  if (!windows || !windows->Form10)
    return;
  TForm10 *f = windows->Form10.get();
  f->resize(std::min(f->width(), width()), std::min(f->height(), height()));
  QRect r = frameGeometry();
  f->move(r.center() - QPoint(f->width() / 2, f->height() / 2));
  f->show();
  f->raise();
}

// Runs the editor's steps in order, setting each step's path in `f.Paths` just before the step
// reads it. A failed template or SHELXL step ends the run before anything is saved. A missing
// diffractometer file only produces a message, and saving still follows. For a base of "run/abc",
// the run reads "run/abc.cif" and writes "run/abc_orva.cif".
void TForm1::GenerateCIFAuto1Click() {
  if (!windows || !windows->Form10)
    return;
  TForm10 &f = *windows->Form10;
  common::Guarded(dialogs, [&] {
    if (!ws.Paths.FileChosen) {
      dialogs.Message("Please once read your shelxl.ins file before working on your cif file!!");
      return;
    }
    dialogs.Message("Using the file template.cif in the Orva folder!");
    const std::string base = common::SiblingPath(ws.Paths.CurrentFileName, "").string();
    f.Paths.TemplatePath = ws.Paths.StartupDir / "template.cif";
    // Without the template or the SHELXL CIF the grid would hold an older CIF, which must not be
    // saved under this structure's name.
    if (!f.ReadTemplateCIFClick())
      return;
    common::Pause(100);
    f.Paths.ShelxlCifPath = base + ".cif";
    if (!f.ReadShelxlCIFClick())
      return;
    common::Pause(100);
    // The diffractometer file of this structure's folder, not of whatever folder is current.
    auto found = FindCifOdFiles(ws.Paths.CurrentFileName.parent_path());
    // With several files, the last entry of the list returned by `FindCifOdFiles` is used.
    if (found.size() > 1)
      dialogs.Message("More than one *.cif_od file exists! You should check later!! The last one "
                      "will be adopted!!!");
    if (found.empty()) {
      dialogs.Message(kCifOdMissing);
    } else {
      f.Paths.CifOdPath = found.back();
      // The result is not checked, so saving goes ahead even when this step failed.
      f.ReadRigakuCifOdClick();
      common::Pause(100);
    }
    f.Paths.OutputCifPath = base + "_orva.cif";
    f.SaveCIFAutoClick();
  });
}

// ---- locating fragments ----

namespace {

// Non-H and H labels come from their tables. Any other kind, or an index past a table's end, gives
// "Q" plus the index; for example, kind `Peak` index 5 gives "Q5".
std::string AtomLabelOf(const Workspace &ws, int kind, int index) {
  if (kind == NonH && index < static_cast<int>(ws.AtomLabels.size()))
    return ws.AtomLabels[index];
  if (kind == Hydrogen && index < static_cast<int>(ws.HLabels.size()))
    return ws.HLabels[index];
  return "Q" + std::to_string(index);
}

void PlaceCentredOn(QWidget *w, const QWidget *on) {
  w->resize(std::min(w->width(), on->width()), std::min(w->height(), on->height()));
  QRect r = on->frameGeometry();
  w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

// The pick list counts from 1. Entry 1 becomes this atom and the count is 1, which is what
// `SetupLocateClick` reads back. The selection flag is set only for an index inside the flag
// table.
void TForm1::SelectOnly(int kind, int index) {
  EmptySelection(ws);
  SetEntry(ws, 1, kind, index);
  ws.PickCount = 1;
  auto &flags = ws.SelFlags[kind];
  if (index >= 0 && index < static_cast<int>(flags.size()))
    flags[index] = 1;
}

void TForm1::CheckLocateMode(MouseMode mode) {
  CheckModeBox(ws, mode);
  SyncModeWidgets();
}

// When a bond was recorded by `Locate1Click`, the atom is moved along that bond so that its
// distance becomes the entered one. With bond length D 1.5 and entered d 1.0, the atom moves
// (1.5-1.0)/1.5 of the vector toward its neighbour, which is 0.5, leaving it 1.0 away. The view is
// then turned by the two bond angles and centred. The atom's final Cartesian position becomes the
// origin for fragments.
void TForm1::SetupLocateClick() {
  if (ws.PickCount < 1 || !windows || !windows->Form28 || !windows->Form34)
    return;
  TForm28 &f28 = *windows->Form28;
  common::Guarded(dialogs, [&] {
    const auto [k, i] = ws.PickList[1];
    f28.Prepare(k, i);
    // Entry 1 of the fragment table holds the located atom, which `ReadLocateFragment` reads as
    // its origin atom.
    if (ws.FragmentSets.size() > 1) {
      ws.FragmentSets[1] = k;
      ws.FragmentIndices[1] = i;
    }
    CheckLocateMode(MouseMode::Center);
    SelectOnly(k, i);
    LocateState &L = *Locate;
    if (ws.CartesianMode && L.LocateScale != 0) {
      const double d = common::ParseDouble(common::FromQ(windows->Form34->con_dist->text()));
      const double D = L.LocateScale;
      ws.CartX[k][i] += (D - d) / D * L.LocateX;
      ws.CartY[k][i] += (D - d) / D * L.LocateY;
      ws.CartZ[k][i] += (D - d) / D * L.LocateZ;
      FracFromView(ws, k, i);
      const auto turns = BondTurnAngles(L.LocateX, L.LocateY, L.LocateZ);
      ws.View.RotAngle = turns[0];
      RZClick();
      ws.View.RotAngle = turns[1];
      RYClick();
      // The bond belongs to this locate only; a later pick must not move another atom by it.
      L.LocateScale = 0;
    }
    ApplyButtonClick(); // Center
    CheckLocateMode(MouseMode::Locate);
    SelectOnly(k, i);
    // Taken after Center has run, so fragment offsets are added to the atom's position as it is
    // after centring.
    L.FragmentOriginX = ws.CartX[k][i];
    L.FragmentOriginY = ws.CartY[k][i];
    L.FragmentOriginZ = ws.CartZ[k][i];
    DrawMolecule();
    PlaceCentredOn(&f28, this);
    f28.show();
    f28.raise();
    f28.UncheckBoxes();
  });
}

// The menu's atom is used only when its kind is 1 to 3 and its index lies within the displayed
// count. `PopupAtom` is cleared so that a later call without the menu falls back to the last pick.
void TForm1::Locate1Click() {
  if (ws.PickCount < 1 || !windows || !windows->Form34)
    return;
  // The atom the menu was opened on; the last entry only when none was recorded.
  std::array<int, 2> atom = ws.PickList[ws.PickCount];
  if (PopupAtom[0] >= 1 && PopupAtom[0] <= 3 && PopupAtom[1] >= 1 &&
      PopupAtom[1] <= DisplayCount(ws, PopupAtom[0]))
    atom = PopupAtom;
  PopupAtom = {0, 0};
  // The new atoms are built from the located atom's record, which a symmetry copy lacks.
  if (ws.AtomCount != ws.AsymAtomCount || ws.HCount != ws.AsymHCount ||
      ws.PeakCount != ws.AsymPeakCount) {
    dialogs.Message(kExpandedDenied);
    return;
  }
  common::Guarded(dialogs, [&] {
    const auto [k, i] = atom;
    ModeCommandClick(ModeCommand::Adjust1);
    SelectOnly(k, i);
    LocateState &L = *Locate;
    // With exactly one neighbour, Form34 is filled and shown, and the call returns. The move then
    // waits on Form34, with the bond vector pointing from the atom to its neighbour. In every
    // other case `LocateScale` stays 0, so `SetupLocateClick` moves nothing.
    if (ws.CartesianMode) {
      L.LocateScale = 0;
      const auto neighbours = LocateNeighbours(ws, k, i);
      if (neighbours.size() == 1) {
        const auto [nk, ni] = neighbours[0];
        TForm34 &f34 = *windows->Form34;
        f34.atm_center->setText(common::ToQ(AtomLabelOf(ws, k, i)));
        // Rounded half-to-even to four decimals; for example, 1.53217 becomes 15321.7, then 15322,
        // then 1.5322.
        L.LocateScale = common::RoundHalfEven(AtomDistance(ws, k, i, nk, ni) * 10000) / 10000;
        f34.con_dist->setText(common::ToQ(common::FormatGeneral(L.LocateScale)));
        L.LocateX = ws.CartX[nk][ni] - ws.CartX[k][i];
        L.LocateY = ws.CartY[nk][ni] - ws.CartY[k][i];
        L.LocateZ = ws.CartZ[nk][ni] - ws.CartZ[k][i];
        f34.atm_connected->setText(common::ToQ(AtomLabelOf(ws, nk, ni)));
        PlaceCentredOn(&f34, this);
        f34.show();
        f34.raise();
        return;
      }
    }
    // `SelectOnly` has just made this atom pick entry 1, which is the entry `SetupLocateClick`
    // reads.
    SetupLocateClick();
    if (ws.LocateAdjustMode)
      ModeCommandClick(ModeCommand::Adjust1);
  });
}

// Names the selected new peak (or atom) as element e through Apply; the fragment entry n becomes
// the atom that Apply made.
void TForm1::NameLocatedAtom(int kind, int index, int element, int entry) {
  // These counts are taken before Apply so that the table that grew shows which atom Apply made.
  const int atoms = ws.AtomCount, hs = ws.HCount;
  CheckLocateMode(MouseMode::Name);
  if (SpinEdit20) {
    if (SpinEdit20->maximum() < element)
      SpinEdit20->setMaximum(element);
    SpinEdit20->setValue(element);
  }
  // The new label starts with the element symbol also when the spinner did not move (the
  // prefix box may still hold "Atm", and "Atm43" is no label SHELXL takes).
  const std::string symbol = element >= 1 && element <= ws.SfacCount ? ws.SfacSymbols[element] : "";
  if (Edit5 && !symbol.empty())
    Edit5->setText(common::ToQ(symbol));
  SelectOnly(kind, index);
  Locate->ApplyFromLocate = true;
  ApplyButtonClick();
  Locate->ApplyFromLocate = false;
  // Name gave the located atom (a non-H atom, not a peak) a new label too.
  int madeKind = 0, made = 0;
  // Apply made a new non-H atom, or else a new H atom, or else renamed the located non-H atom
  // itself. Only the asymmetric atoms count for that last case.
  if (ws.AtomCount != atoms)
    madeKind = NonH, made = ws.AtomCount;
  else if (ws.HCount != hs)
    madeKind = Hydrogen, made = ws.HCount;
  else if (kind == NonH && index >= 1 && index <= ws.AsymAtomCount)
    madeKind = NonH, made = index;
  if (madeKind != 0 && !symbol.empty()) {
    auto &labels = madeKind == NonH ? ws.AtomLabels : ws.HLabels;
    labels[made] = ShortFragmentLabel(ws, madeKind, made, symbol);
  }
  // The fragment entry is written only when Apply added an atom. A rename in place leaves the
  // entry as it was.
  if (entry < 0 || entry >= static_cast<int>(ws.FragmentSets.size()))
    return;
  if (ws.AtomCount != atoms) {
    ws.FragmentSets[entry] = NonH;
    ws.FragmentIndices[entry] = ws.AtomCount;
  } else if (ws.HCount != hs) {
    ws.FragmentSets[entry] = Hydrogen;
    ws.FragmentIndices[entry] = ws.HCount;
  }
}

// The start folder follows the mode: "fragments" in Cartesian mode and "groups" otherwise. Every
// atom made is stored at an index of the fragment table, which is why the size check comes first.
void TForm1::ReadLocateFragment() {
  if (!windows || !windows->Form28)
    return;
  auto chosen = dialogs.OpenFile("Read_A_File",
                                 ws.Paths.StartupDir / (ws.CartesianMode ? "fragments" : "groups"),
                                 "Fragment files (*.frg);;All files (*)");
  if (!chosen)
    return;
  common::Guarded(dialogs, [&] {
    const Fragment frag = ParseFragment(common::ReadLines(*chosen));
    const int frgMax = static_cast<int>(ws.FragmentSets.size());
    if (frag.n + 1 >= frgMax)
      throw common::CapacityError("The number of fragment atoms (frg_max) exceeds the Maximum "
                                  "allowed (" +
                                  std::to_string(ws.Limits.FrgMax) + ")!!");
    // These are entry 1 of the fragment table, the atom that `SetupLocateClick` prepared, or 0
    // when the table has no entry 1.
    const int pk = frgMax > 1 ? ws.FragmentSets[1] : 0, pi = frgMax > 1 ? ws.FragmentIndices[1] : 0;
    const LocateState &L = *Locate;
    // Returns the element's SFAC index, or 0 with a message when it is not found. A lookup can add
    // the element to SFAC, so the spinner's maximum follows `SfacCount`.
    auto lookup = [&](const std::string &element) {
      const int before = ws.SfacCount;
      const int e = FindFragmentElement(ws, element);
      if (e == 0)
        dialogs.Message(kElementNotFound);
      if (ws.SfacCount != before && SpinEdit20)
        SpinEdit20->setMaximum(ws.SfacCount);
      return e;
    };
    int j = 0;
    // An element the fragment brought into SFAC entered UNIT with no atoms: the atoms made
    // are counted in, also those made before an unknown element or a full table stops it.
    const int elementsBefore = ws.SfacCount;
    // This runs after both a normal return and an exception (the catch rethrows), so the UNIT
    // counts include every atom made on any exit.
    auto countNewElements = [&] {
      if (ws.SfacCount != elementsBefore)
        CountFragmentUnits(ws);
    };
    bool complete = false;
    try {
      complete = [&] {
        if (frag.type == 1) {
          const int e = lookup(frag.originElement);
          if (e == 0)
            return false;
          DrawMolecule();
          // A located hydrogen is replaced by a new peak at the origin. The hydrogen is deselected
          // and marked for deletion, and the first SFAC entry "H" loses one from its UNIT count.
          // Entry 0 receives the new atom, and because `j` stays 0, the final selection loop,
          // which starts at 1, skips it.
          if (pk == Hydrogen && ws.CartesianMode) {
            // The located hydrogen atom gives way to the fragment's origin atom.
            const int q =
                AppendViewPeak(ws, L.FragmentOriginX, L.FragmentOriginY, L.FragmentOriginZ);
            if (pi < static_cast<int>(ws.SelFlags[Hydrogen].size()))
              ws.SelFlags[Hydrogen][pi] = 0;
            if (pi >= static_cast<int>(ws.DeleteMarks[Hydrogen].size()))
              ws.DeleteMarks[Hydrogen].resize(pi + 1, 0);
            ws.DeleteMarks[Hydrogen][pi] = 1;
            for (int v = 1; v <= ws.SfacCount; ++v)
              if (ws.SfacSymbols[v] == "H") {
                ws.UnitCounts[v] -= 1;
                break;
              }
            NameLocatedAtom(Peak, q, e, 0);
          } else {
            // Otherwise the located atom itself is renamed as the origin and stays at fragment
            // entry 1.
            j = 1;
            NameLocatedAtom(pk, pi, e, 1);
          }
        } else {
          EmptySelection(ws);
        }
        // Each atom becomes a peak at the origin plus its offset and is named at entry `j`. An
        // unknown element stops the loop, leaving the atoms made so far in place.
        for (const auto &a : frag.atoms) {
          const int e = lookup(a.element);
          if (e == 0)
            return false;
          ++j;
          const int q = AppendViewPeak(ws, a.x + L.FragmentOriginX, a.y + L.FragmentOriginY,
                                       a.z + L.FragmentOriginZ);
          DrawMolecule();
          NameLocatedAtom(Peak, q, e, j);
        }
        return true;
      }();
    } catch (...) {
      countNewElements();
      throw;
    }
    countNewElements();
    // An incomplete fragment keeps its atoms but changes neither the selection nor the mode.
    if (!complete)
      return;
    // Only entries that became non-H or H atoms are picked again, so a peak that was not converted
    // stays out of the selection.
    EmptySelection(ws);
    for (int n = 1; n <= j; ++n)
      if (ws.FragmentSets[n] == NonH || ws.FragmentSets[n] == Hydrogen)
        Pick(ws, ws.FragmentSets[n], ws.FragmentIndices[n]);
    if (ws.AsymPeakCount == 0)
      ReverseSelectClick();
    CheckLocateMode(MouseMode::Adjust);
    windows->Form28->hide();
    dialogs.Message(kNowInAdjustMode);
    // `Locate1Click` reads this flag and calls Adjust again when it is set.
    ws.LocateAdjustMode = true;
  });
}

// The new point comes from the centroids of the three groups and the given length. Its peak is
// named as `element` at fragment entry 1, and the vector controls are then turned off.
void TForm1::LocateWithVectors(const std::vector<std::array<int, 2>> &g0,
                               const std::vector<std::array<int, 2>> &g1,
                               const std::vector<std::array<int, 2>> &g2, const std::string &length,
                               int element) {
  if (!windows || !windows->Form28)
    return;
  common::Guarded(dialogs, [&] {
    const double vl = common::ParseDouble(length);
    auto point =
        VectorLocatePoint(ViewCentroid(ws, g0), ViewCentroid(ws, g1), ViewCentroid(ws, g2), vl);
    // Coinciding centroids give no direction: refused rather than an atom at NaN.
    if (!point) {
      dialogs.Message(kVectorWithoutDirection);
      return;
    }
    const int q = AppendViewPeak(ws, (*point)[0], (*point)[1], (*point)[2]);
    NameLocatedAtom(Peak, q, element, 1);
    EmptySelection(ws);
    windows->Form28->hide();
    DrawMolecule();
    DrawMolecule();
    windows->Form28->SetVectorControlsEnabled(false);
  });
}

} // namespace orva
