/*
 * Maps the two digits of an HFIX/AFIX code to the window's description texts and to the n that
 * choosing m sets, and joins the two digits into the AFIX code text. Each table keeps an empty
 * entry at index 0 so the digit indexes it directly. Every lookup checks the digit against
 * HfixMMin..HfixMMax or HfixNMin..HfixNMax first, so a value outside the range gives an empty text
 * or 0 instead of an index past the array.
 */
#include "orva/shelx/hfix_rules.h"

#include <array>

namespace orva {

namespace {

// Texts as the window has always shown them, spelling included.
const std::array<std::string, 17> MTexts{
    "",
    "(m=1) Tertiary CH (sp3);  Often combined with riding (n=3)",
    "(m=2) Secondary CH2 (sp3);  Often combined with riding (n=3)",
    "(m=3) Idealized CH3 in Staggered (sp3);  ---> Usually, m= 13",
    "(m=4) Aromatic CH (sp2) & Amide NH (sp2);  Often combined with riding (n=3)",
    "(m=5) Next five non-hydrogen atoms are fitted to a regular pentagon (d=1.42 A)",
    "(m=6) Next six non-hydrogen atoms are fitted to a regular hexagon (d=1.39 A)",
    "(m=7=6 In Shelxl-97) This is included for uppwards compatibility from Shelxl-76",
    "(m=8) Idealized OH with X-O-H angle tetrahedral (sp3);  Conformation will also be "
    "considered automatically",
    "(m=9) Idealized terminal X=CH2 or X=NH2;  Often combined with riding (n=3)",
    "(m=10) Idealized pentamethylcyclopentadienyl (Cp*);  Use with five ring carbons;  Use of "
    "AFIX 109 recommended",
    "(m=11) Idealized naphthalene group with equal bonds (d=1.39 A);  Use of AFIX 116 "
    "recommended",
    "(m=12) Idealized disordered CH3 (sof codes 21 (1*fv(2)) and -21 (1*(1-fv(2))) should be "
    "used)",
    "(m=13) Idealized CH3 in tetrahedral angles (sp3);  Usually, AFIX 137 (Rotatin Refinement "
    "n=7)",
    "(m=14) Idealized OH group, with tetrahedral X-O-H;  Usually, AFIX147 (Rotatin Refinement "
    "n=7)",
    "(m=15) BH group bonded to 4/5 atoms in polyhedron",
    "(m=16) Acetylenic C-H with linear X-C-H (sp);  Usually used as AFIX 163 (Riding n=3)",
};

// Indexed by n from 1 to 9; entry 0 is never returned, since n = 0 fails the range check.
const std::array<std::string, 10> NTexts{
    "",
    "(n=1) The coordinates, s.o.f., and Uiso/Uij will be fixed",
    "(n=2) The s.o.f. and Uiso/Uij will be fixed, but the XYZs will be refined",
    "(n=3) The so-called \"Riding Model\"; Hs are shifted in accordance with the shift of parent "
    "aniso-atom",
    "(n=4) Similar to n=3, except that X-H distance is free to refine",
    "(n=5) Next atom(s) are dependent atoms in a rigid group",
    "(n=6) The next atom is the \"pivot atom\" in  a rigid group",
    "(n=7) Permit rotation about Y-X for Y-X-H protons, suitable for -CH3 and -OH",
    "(n=8) Similar to n=7, except that X-H distances may also be varied equally",
    "(n=9) The first (pivot) atom of a new \"variable metric\" rigid group",
};

// The n set by each m, indexed like MTexts: for example m = 13 gives 7 (rotating CH3) and m = 4
// gives 3 (riding). An entry of 0 leaves the chosen n as it is.
const std::array<int, 17> AutoN{0, 3, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 3, 3};

// A static object, so the reference returned for an out-of-range digit stays valid after the call.
const std::string Empty;

} // namespace

// The check rejects negative values and values above 16 before the index is cast to size_t.
const std::string &HfixMText(int m) {
  return m >= HfixMMin && m <= HfixMMax ? MTexts[static_cast<size_t>(m)] : Empty;
}

const std::string &HfixNText(int n) {
  return n >= HfixNMin && n <= HfixNMax ? NTexts[static_cast<size_t>(n)] : Empty;
}

int HfixAutoN(int m) {
  return m >= HfixMMin && m <= HfixMMax ? AutoN[static_cast<size_t>(m)] : 0;
}

// The digits are joined with no separator: m = 13 and n = 7 give "AFIX  137", and m = 4 and n = 3
// give "AFIX  43".
std::string AfixCodeText(int m, int n) {
  return "AFIX  " + std::to_string(m) + std::to_string(n);
}

} // namespace orva
