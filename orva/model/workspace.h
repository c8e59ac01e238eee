// The whole working state of Orva: one structure at a time, owned by the main window.
#pragma once
#include "orva/model/array_limits.h"
#include "orva/model/shared_rows.h"
#include "orva/model/table.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orva {

// First index of every per-kind table.
enum AtomKind { NonH = 1, Hydrogen = 2, Peak = 3 };

// A table with one row per AtomKind (row 0 unused), each indexed by atom number from 1.
template <class T> using PerKind = std::array<Table<T>, 4>;

struct SessionPaths {
  std::filesystem::path StartupDir;        // the program folder
  std::string GraphicsIniName = "graphics1.inf";
  std::filesystem::path CurrentFileName;   // the open structure file
  std::filesystem::path WorkDir;           // its folder, remembered in dirinf
  bool FileChosen = false;
  // The working folder of this run once a file was opened ("000" before).
  std::string directoryinfo = "000";
};

struct HeaderRows {
  int CellRow = 0, ZerrRow = 0, SfacRow = 0, UnitRow = 0, LsRow = 0, FmapRow = 0, PlanRow = 0,
      ExtiRow = 0, WghtRow = 0, SpcgRow = 0;
  bool operator==(const HeaderRows&) const = default;
};

struct InsDocument {
  std::vector<std::string> FileBuffer; // the file line by line, trimmed
  Table<std::string> HeaderLines;      // 0..HeaderCount-1, entry 0 the TITL line
  int HeaderCount = 0;
  HeaderRows Rows;
  int HeaderEndRow = 0, AtomsStartRow = 0, AtomsEndRow = 0, PeaksStartRow = 0, PeaksEndRow = 0;
  std::string TailLine; // the HKLF line
  std::vector<std::string> TailContinuation; // its continuation rows (a line ending in "=")
  bool NoFvarLine = false;
};

struct CellParams {
  double Wavelength = 0, CellA = 0, CellB = 0, CellC = 0, CellAlpha = 0, CellBeta = 0,
         CellGamma = 0, CellZ = 0;
  double EsdA = 0, EsdB = 0, EsdC = 0, EsdAlpha = 0, EsdBeta = 0, EsdGamma = 0;
  double OrthoMatrix[4][4] = {}; // indices 1..3; rows are a, b, c in Cartesian components
};

// Rotation rows and translation numerators, in units of TranslationUnit.
struct SymmetryOperator {
  int R[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  int T[3] = {0, 0, 0};
  bool operator==(const SymmetryOperator&) const = default;
};

struct SymmetryTable {
  static constexpr int Capacity = 192;
  std::vector<SymmetryOperator> Operators{SymmetryOperator{}}; // operator 1 at index 0
  double TranslationUnit = 0.5;
  std::string TranslationUnitText = "1/2";
  int SymmetryOperatorCount() const { return static_cast<int>(Operators.size()); }
};

struct ExpansionUnit {
  int Operator = 1;
  int TransA = 0, TransB = 0, TransC = 0;
  std::string Text; // at most 30 characters
};

// The 21 values of the graphics settings file (graphics1.inf), which the renderer reads at
// every redraw: 11 colours as platform integers, then sizes.
struct GraphicsSettings {
  std::array<int, 12> Colors{};  // [1..11]: background, nonH bond, H stick, peak bond, nonH label,
                                 // H label, peak label, selection 1, selection 2, cell box, distance
  std::array<int, 11> Sizes{};   // [1..10]: nonH bond width, nonH ball size, H stick width, peak dot
                                 // width, selection width, cell line width, ellipse line width,
                                 // stereo separation, stereo angle, mouse speed
  std::array<std::string, 12> ColorTexts; // the colour lines as read
};

// The rows of elems.inf: three spellings, weight, radius, colour code, as text.
struct ElementDefinition {
  std::array<std::string, 6> Fields;
  bool operator==(const ElementDefinition &) const = default;
};

// ---- The view (orva/view): reference points, view state, switches ----

// Fractional (row 1) and view (row 2) positions of the centroid and the cell corners,
// indexed [row 1..2][point 0..10].
struct ReferencePoints {
  double X[3][11] = {}, Y[3][11] = {}, Z[3][11] = {};
};

// The view switches of "General Treatments", mirrored by the View menu's check marks.
struct ViewSwitches {
  bool ShowLab = true;   // CheckBox1 "ShowLab"
  bool ShowHs = true;    // CheckBox2 "Show Hs"
  bool HideHLb = true;   // CheckBox34 "HideHLb"
  bool ViewHs = false;   // CheckBox40 "View Hs"
  bool ShowPks = true;   // CheckBox3 "ShowPks"
  bool HExpOn = true;    // CheckBox36 "HExpOn"
  bool PkExpOn = true;   // CheckBox35 "PkExpOn"
  bool ShowCell = false; // CheckBox29 "ShowCell"
  bool LabAxes = false;  // CheckBox30 "LabAxes"
  bool Ellipse = false;  // CheckBox32 "Ellipse"
  bool Stereo = false;   // CheckBox33 "Stereo"
  bool Expand = false;   // CheckBox4 "Expand"
  bool Packing = false;  // CheckBox31 "Packing"
};

// The mode boxes of "Mouse On Graphics" that the view reads (set by the mouse modes).
struct ViewModes {
  bool Distance = false;  // CheckBox8
  bool SADI = false;      // CheckBox15
  bool PART = false;      // CheckBox28
  bool AlignVec = false;  // CheckBox42
  bool AngV1V2 = false;
  bool DispBond = false;
  bool Adjust = false;    // CheckBox26
  bool MoveGrp = false;   // CheckBox17
  bool Rotate = false;    // CheckBox10
  std::string Label8 = "X axis";   // Align Vector target axis
  std::string Label9 = "Positive"; // and its sense
};

struct ViewState {
  int PaintWidth = 0, PaintHeight = 0, PaintScale = 0; // pixels
  double ViewScale = 0, BaseViewScale = 0;              // angstrom across PaintScale pixels
  double ViewCenterX = 0, ViewCenterY = 0, ViewCenterZ = 0;
  int RotPosX = 0, RotPosY = 0, RotPosZ = 0, ShiftPosX = 0, ShiftPosY = 0, ShiftPosZ = 0;
  double RotAngle = 0, RotAngleM = 0, ShiftStep = 0;
  int RedrawPause = 0;
  double DelayFactor1 = 1.0, DelayFactor2 = 1.0;
  double MouseStartX = 0, MouseStartY = 0;
  int MouseRotAxis = 0;
};

// The packing range "Packing View Range": bounds along a, b, c as texts and in tenths.
struct PackingViewRange {
  std::array<std::string, 7> Edits{"", "0", "1", "0", "1", "0", "1"}; // [1..6]
  std::array<int, 7> Spins{0, 0, 10, 0, 10, 0, 10};                   // [1..6]
};

// ---- Mouse modes (orva/editing) ----

// The exclusive mode boxes of "Mouse On Graphics" (GroupBox1); None when no box is checked.
enum class MouseMode {
  None,
  Name,      // CheckBox5
  Renumber,  // CheckBox6
  Delete,    // CheckBox7
  Distance,  // CheckBox8
  DistAng,   // CheckBox9 "Dist/Ang"
  HFIX,      // CheckBox11
  ANIS,      // CheckBox12
  BIND,      // CheckBox13
  DFIX,      // CheckBox14
  SADI,      // CheckBox15
  FLAT,      // CheckBox16
  MoveGrp,   // CheckBox17
  SAME,      // CheckBox20
  DELU,      // CheckBox21
  BeISO,     // CheckBox22
  PARAM,     // CheckBox23
  Center,    // CheckBox24
  Locate,    // CheckBox25
  Adjust,    // CheckBox26
  MemSelect, // CheckBox27
  PART,      // CheckBox28
  Adopt,     // CheckBox38
  Edit,      // CheckBox39
  MemUnselc, // CheckBox41
  AlignVec,  // CheckBox42
  CalcPlane, // CalcPlane
  AngV1V2,   // AngV1V2
};

// The mode commands of the mode menu PopupMenu3 (besides Rotate1), named as its items.
enum class ModeCommand {
  None,
  Name1,
  Renumber1,
  Delete2,
  Distance1,
  DistancesandAngles1,
  HFIX1,
  ANIS1,
  BIND1,
  DFIX1,
  SADI1,
  FLAT1,
  MoveGroupdefinegroup1,
  MoveGroupdefinedestination1,
  SAME1,
  DELU1,
  BeISO1,
  PARAM1,
  Adjust1,
  MemoSelection1,
  MemoUnselect1,
  PART1,
  Adopt2,
  Edit11,
  AlignVector1,
  PlaneCalculation1,
  AngleVec1vsVec2,
};

// MouseMode: the checked box, the Rotate overlay, the MoveGrp sub-modes, the menu's check
// marks (which outlive the boxes) and the two indicator panels.
struct MouseModeState {
  MouseMode Mode = MouseMode::None;
  bool Rotate = true;      // CheckBox10 "Rotate"
  bool Grp = false;        // CheckBox18 "Grp"
  bool Dst = false;        // CheckBox19 "Dst"
  ModeCommand Checked = ModeCommand::None; // the item of PopupMenu3 with its check mark
  bool Rotate1 = true;     // check mark of the "Rotate" item
  std::string Panel3Text;  // the mode indicator
  bool Panel3Visible = false;
  bool Panel2Visible = true; // "Mouse Rotation"
};

// ---- Space-group controls as data (orva/shelx) ----
// What the group, setting, name and operator controls of the "Space Group" panel hold.
struct SpaceGroupControls {
  int Group = 1;              // SpinEdit12, 1..300
  int Setting = 1;            // SpinEdit17
  int SettingMax = 3;         // range of SpinEdit17 (1..SettingMax)
  std::string Name = "Choose!!"; // Edit2
  bool NameRed = true;        // Edit2's red "Choose!!" state
  int Operator = 1;           // SpinEdit16
  int OperatorMax = 2;        // range of SpinEdit16
  std::array<int, 3> Shift{}; // SpinEdit13..15, the lattice shift of the operator shown
  std::string OperatorText = "Symmetry Operation"; // Edit3
  bool PanelShown = false;    // check mark of the menu item "Space Group" (SpaceGroup1)
};

// ---- Label renaming, listing feedback, peaks and job commands (orva/shelx tools) ----
// One row of the RenameTable: an atom's old label and the label it gets.
struct RenamePair {
  std::string OldName, NewName;
  // The RESI number of the renamed atom; -1 when not known (every name of the label follows).
  int Residue = -1;
  bool operator==(const RenamePair &) const = default;
};

struct Workspace {
  SessionPaths Paths;
  ArrayLimits Limits;
  InsDocument Doc;
  CellParams Cell;
  SymmetryTable Symmetry;

  // Flags of the module.
  bool SpcgReadGuard = false, LocateAdjustMode = false, CartesianMode = false, EditFormPrimed = false;

  GraphicsSettings Graphics;
  SharedRows<ElementDefinition> ElementDefinitions; // index 0 holds the column titles

  // ElementTable: 1-based by SFAC number; ElemRadii[0] is the radius of every peak.
  std::vector<std::string> SfacSymbols;
  std::vector<double> UnitCounts, ElemWeights, ElemRadii;
  std::vector<int> ElemColors;
  int SfacCount = 0;

  // AtomTable. Labels and SFAC numbers of displayed atoms include symmetry copies.
  Table<std::string> AtomLabels, HLabels;
  Table<int> AtomElem, HElem;
  PerKind<double> FracX, FracY, FracZ;
  Table<double> AtomOcc, AtomU11, AtomU22, AtomU33, AtomU12, AtomU23, AtomU13;
  Table<double> HOcc, HUiso;
  // An anisotropic H atom (HAniso 1): HUiso holds U11, HUaniso U22, U33, U23, U13, U12.
  Table<int> HAniso;
  Table<std::array<double, 5>> HUaniso;
  Table<int> AtomAniso, AtomPart, HPart, AtomAfixGroup, HAfixGroup;
  Table<std::string> AfixCodes;
  // Residues set by RESI, per atom and per H atom: the class ("" outside any residue) and the
  // number (0 outside any residue). Labels need to be unique only within one residue.
  Table<std::string> AtomResiClass, HResiClass;
  Table<int> AtomResiNumber, HResiNumber;
  // The chain of a residue number written "A:12" ("" without one): A:12 and B:12 differ.
  Table<std::string> AtomResiChain, HResiChain;
  PerKind<int> DeleteMarks;
  Table<double> PeakHeights;
  int AsymAtomCount = 0, AsymHCount = 0, AsymPeakCount = 0;
  int AtomCount = 0, HCount = 0, PeakCount = 0; // displayed, copies included
  int AnisoCount = 0, IsoCount = 0, AfixGroupCount = 0;

  // FreeVariables.
  Table<double> FvarValues; // 1..FvarCount
  int FvarCount = 0;
  // ParamCodes[kind 1 or 2][atom][parameter 1..10]: x y z sof U11 U22 U33 U23 U13 U12.
  std::array<Table<std::array<double, 11>>, 3> ParamCodes;

  // DisplayModel: Cartesian coordinates of every displayed atom, per kind.
  PerKind<double> CartX, CartY, CartZ;

  // BondList: kinds 1 nhbonds, 2 hbonds, 3 pkbonds1, 4 pkbonds2; each a list of index pairs.
  std::array<std::vector<std::array<int, 2>>, 5> Bonds;

  // ExpansionList.
  Table<ExpansionUnit> ExpansionUnits;
  int ExpansionCount = 0;
  // ---- Symmetry expansion and packing (orva/view/expansion.h, packing.h) ----
  // ExpansionUnits holds entries 1..ExpansionCount (the ConnectedUnitCount of the last
  // search or reload); units 1..AppliedUnitCount are appended to the view.
  int AppliedUnitCount = 0;
  int ReExpChk = 0, RePckChk = 0; // a list was reloaded from expand.txt or packing.txt
  // For each displayed copy (index above the asymmetric count): the atom it copies and its
  // unit, {atom, unit}; the label shows them only cut to 8 characters.
  std::array<std::vector<std::array<int, 2>>, 4> CopySource;

  // AtomSelection.
  Table<std::array<int, 2>> PickList, SavedPickList, PickList2; // (kind, index)
  int PickCount = 0, PickCount2 = 0;
  PerKind<int> SelFlags;

  // ---- The view (orva/view) ----
  ReferencePoints RefPoints;
  ViewState View;
  ViewSwitches Switches;
  ViewModes Modes;
  PackingViewRange PackingRange;
  // AtomSelection: the two atoms of the bond-distance overlay and what the overlays compute.
  int DistAtom1Set = 0, DistAtom1Index = 0, DistAtom2Set = 0, DistAtom2Index = 0;
  double PickedDistance = 0;
  double PickCentroidX = 0, PickCentroidY = 0, PickCentroidZ = 0;

  // ---- Stereo pair, displacement images, settings windows (orva/view pictures) ----
  int EllipsePair = 1;        // SpinEdit25: 1 U11/U22, 2 U22/U33, 3 U33/U11
  int EllipseSizeFactor = 25; // Form15.SpinEdit1 "Overall Size Factor"

  // ---- Mouse modes, picking and the drag (orva/editing) ----
  MouseModeState Mouse;
  int SavedPickCount = 0; // entries of SavedPickList, the remembered selection
  // SelectionMemory: the selection kept while the Rotate mode is on. It shares its grid with
  // the rename table and the check lists, so whoever fills the grid with those resets it.
  std::optional<std::vector<std::array<int, 2>>> SelectionMemory;
  bool MouseIsDown = false;
  int MouseButtonKind = 0; // 1 left, 2 right, as recorded at the press; 0 before any press
  double MouseDX = 0, MouseDY = 0;

  // ---- Apply actions, group move, one-atom commands (orva/editing) ----
  // A group-move preview is shown, neither committed nor undone.
  bool UndoMoveAvailable = false;
  // LocateState's vector: Align Vector keeps the vector between its two atoms here.
  double LocateX = 0, LocateY = 0, LocateZ = 0;

  // ---- Instruction files (orva/shelx) ----
  SpaceGroupControls SpaceGroup;
  Table<int> AtomInGroup; // non-H atom inside a rigid AFIX group: the group, else 0
  Table<int> HAnchor;     // H atom: the non-H atom it followed in the file (0: at the end)
  // Lines of the atom list that are no atoms (PART, AFIX, REM, SAME, RESI, HFIX, ...), kept as
  // read and written back before the atom that followed them; they move with their atom.
  PerKind<std::vector<std::string>> LinesBefore; // [NonH or Hydrogen][atom]
  std::vector<std::string> AtomListTail; // kept lines after the last atom, before HKLF
  // The "! comment" an atom's line(s) ended in, as read; it moves with its atom.
  PerKind<std::string> AtomComments; // [NonH or Hydrogen][atom]
  std::vector<std::string> AfixLines;    // [group] its AFIX line as read
  // Located fragment.
  std::vector<int> FragmentSets, FragmentIndices;

  // ---- Label renaming, listing feedback, peaks and job commands (orva/shelx tools) ----
  // RenameTable: the pairs the next renaming of instruction lines applies; callers set them.
  std::vector<RenamePair> RenameTable;

  // Which atom each index of the atom list (non-H and H atoms) names: a number moved by every
  // change that gives an index another atom or adds one (a new structure, atoms deleted,
  // sorted or added), never the same twice in a run. A window filled from the atom list
  // keeps the number it was filled at and writes nothing once it moved (AtomListStamp).
  std::uint64_t AtomListGeneration = 0;
  void AtomListChanged();

  // Sizes every table from Limits, keeping the entries that fit (new ones zero or empty).
  void Set_Array_MaxClick();
};

} // namespace orva
