/*
 * Sizes the model's tables from Limits and gives each change of the atom list a fresh generation
 * number. The Size overloads clamp a negative limit to zero and resize a vector, a Table, or every
 * table of a PerKind in the same way, so Set_Array_MaxClick can size every kind of table through
 * one call. Resizing keeps the rows that still fit. Once the tables are resized, each count is
 * capped so that it indexes only rows that still exist.
 */
#include "orva/model/workspace.h"

#include <algorithm>
#include <atomic>

namespace orva {
namespace {

// A negative limit gives an empty table, not a huge size_t: for n = -1, std::max(0, -1) is 0.
template <class T> void Size(std::vector<T> &v, int n) {
  v.resize(static_cast<size_t>(std::max(0, n)));
}
template <class T> void Size(Table<T> &v, int n) {
  v.resize(static_cast<size_t>(std::max(0, n)));
}
// Each of the four tables of the PerKind, row 0 included, gets the same n rows.
template <class T> void Size(PerKind<T> &t, int n) {
  for (auto &v : t)
    Size(v, n);
}

} // namespace

void Workspace::AtomListChanged() {
  // One counter for every workspace: a model built as a copy and swapped in gets a number
  // that no earlier model had.
  static std::atomic<std::uint64_t> last{0};
  // The counter starts at 0 and is pre-incremented, so the first change stores 1 and a changed
  // list never keeps the starting value 0.
  AtomListGeneration = ++last;
}

void Workspace::Set_Array_MaxClick() {
  const ArrayLimits &L = Limits;
  // The display tables hold the asymmetric unit first, so they are never smaller than it,
  // whatever array_max.inf says.
  const int displayMax = std::max(L.ExpMax, L.AtmMax);
  Size(AtomLabels, displayMax + 1);
  Size(HLabels, displayMax + 1);
  Size(AtomElem, displayMax + 1);
  Size(HElem, displayMax + 1);
  Size(SfacSymbols, L.ElemMax + 1);
  Size(UnitCounts, L.ElemMax + 1);
  Size(ElemWeights, L.ElemMax + 1);
  Size(ElemRadii, L.ElemMax + 1);
  Size(ElemColors, L.ElemMax + 1);
  Size(FracX, L.AtmMax + 1);
  Size(FracY, L.AtmMax + 1);
  Size(FracZ, L.AtmMax + 1);
  for (auto *v :
       {&AtomOcc, &AtomU11, &AtomU22, &AtomU33, &AtomU12, &AtomU23, &AtomU13, &HOcc, &HUiso})
    Size(*v, L.AtmMax + 1);
  for (auto *v : {&AtomAniso, &AtomPart, &HPart, &AtomAfixGroup, &HAfixGroup})
    Size(*v, L.AtmMax + 1);
  Size(AfixCodes, L.AtmMax + 1);
  Size(HAniso, L.AtmMax + 1);
  Size(HUaniso, L.AtmMax + 1);
  for (auto *v : {&AtomResiClass, &HResiClass, &AtomResiChain, &HResiChain})
    Size(*v, L.AtmMax + 1);
  for (auto *v : {&AtomResiNumber, &HResiNumber})
    Size(*v, L.AtmMax + 1);
  Size(DeleteMarks, L.AtmMax + 1);
  Size(CartX, displayMax + 1);
  Size(CartY, displayMax + 1);
  Size(CartZ, displayMax + 1);
  Size(PeakHeights, L.AtmMax + 1);
  Size(ExpansionUnits, L.SymMax + 1);
  // ExpansionUnits has SymMax + 1 rows, so capping the count at SymMax keeps entries
  // 1..ExpansionCount inside the table.
  ExpansionCount = std::min(ExpansionCount, L.SymMax);
  Size(PickList, L.AtmMax + 1);
  Size(SavedPickList, L.AtmMax + 1);
  Size(SelFlags, displayMax + 1);
  Size(PickList2, displayMax + 1);
  Size(Doc.HeaderLines, L.CmdMax + 1);
  Size(FvarValues, L.AtmMax + 1);
  for (auto &v : ParamCodes)
    Size(v, L.AtmMax + 1);
  // These two get exactly FrgMax rows, with no extra row as the tables above have.
  Size(FragmentSets, L.FrgMax);
  Size(FragmentIndices, L.FrgMax);
  // Counts never point past a shortened table.
  AsymAtomCount = std::min(AsymAtomCount, L.AtmMax);
  AsymHCount = std::min(AsymHCount, L.AtmMax);
  AsymPeakCount = std::min(AsymPeakCount, L.AtmMax);
  // Displayed counts, copies included, are capped at displayMax and the asymmetric ones at AtmMax,
  // the same limits their tables were sized by.
  AtomCount = std::min(AtomCount, displayMax);
  HCount = std::min(HCount, displayMax);
  PeakCount = std::min(PeakCount, displayMax);
  FvarCount = std::min(FvarCount, L.AtmMax);
  Doc.HeaderCount = std::min(Doc.HeaderCount, L.CmdMax);
}

} // namespace orva
