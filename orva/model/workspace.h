// The whole working state of Orva: one structure at a time, owned by the main window.
#pragma once
#include "orva/model/array_limits.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace orva {

// First index of every per-kind table.
enum AtomKind { NonH = 1, Hydrogen = 2, Peak = 3 };

// A table with one row per AtomKind (row 0 unused), each indexed by atom number from 1.
template <class T> using PerKind = std::array<std::vector<T>, 4>;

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
  std::vector<std::string> HeaderLines; // 0..HeaderCount-1, entry 0 the TITL line
  int HeaderCount = 0;
  HeaderRows Rows;
  int HeaderEndRow = 0, AtomsStartRow = 0, AtomsEndRow = 0, PeaksStartRow = 0, PeaksEndRow = 0;
  std::string TailLine; // the HKLF line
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
  std::vector<ElementDefinition> ElementDefinitions; // index 0 holds the column titles

  // ElementTable: 1-based by SFAC number; ElemRadii[0] is the radius of every peak.
  std::vector<std::string> SfacSymbols;
  std::vector<double> UnitCounts, ElemWeights, ElemRadii;
  std::vector<int> ElemColors;
  int SfacCount = 0;

  // AtomTable. Labels and SFAC numbers of displayed atoms include symmetry copies.
  std::vector<std::string> AtomLabels, HLabels;
  std::vector<int> AtomElem, HElem;
  PerKind<double> FracX, FracY, FracZ;
  std::vector<double> AtomOcc, AtomU11, AtomU22, AtomU33, AtomU12, AtomU23, AtomU13;
  std::vector<double> HOcc, HUiso;
  std::vector<int> AtomAniso, AtomPart, HPart, AtomAfixGroup, HAfixGroup;
  std::vector<std::string> AfixCodes;
  PerKind<int> DeleteMarks;
  std::vector<double> PeakHeights;
  int AsymAtomCount = 0, AsymHCount = 0, AsymPeakCount = 0;
  int AtomCount = 0, HCount = 0, PeakCount = 0; // displayed, copies included
  int AnisoCount = 0, IsoCount = 0, AfixGroupCount = 0;

  // FreeVariables.
  std::vector<double> FvarValues; // 1..FvarCount
  int FvarCount = 0;
  // ParamCodes[kind 1 or 2][atom][parameter 1..10]: x y z sof U11 U22 U33 U23 U13 U12.
  std::array<std::vector<std::array<double, 11>>, 3> ParamCodes;

  // DisplayModel: Cartesian coordinates of every displayed atom, per kind.
  PerKind<double> CartX, CartY, CartZ;

  // BondList: kinds 1 nhbonds, 2 hbonds, 3 pkbonds1, 4 pkbonds2; each a list of index pairs.
  std::array<std::vector<std::array<int, 2>>, 5> Bonds;

  // ExpansionList.
  std::vector<ExpansionUnit> ExpansionUnits;
  int ExpansionCount = 0;

  // AtomSelection.
  std::vector<std::array<int, 2>> PickList, SavedPickList, PickList2; // (kind, index)
  int PickCount = 0, PickCount2 = 0;
  PerKind<int> SelFlags;

  // Located fragment.
  std::vector<int> FragmentSets, FragmentIndices;

  // Sizes every table from Limits, keeping the entries that fit (new ones zero or empty).
  void Set_Array_MaxClick();
};

} // namespace orva
