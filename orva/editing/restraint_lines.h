// The restraint and constraint lines that Apply writes into the header: HFIX, ANIS, SADI,
// FLAT, SAME, DELU (split at 80 columns), DFIX and BIND.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <vector>

namespace orva {

// Splits an instruction into lines of at most 80 characters as SHELXL reads them: each line
// but the last ends in "=" after the blank where it was cut, and the next begins with that
// blank.
std::vector<std::string> SplitInstruction(const std::string &line);

// The head of an HFIX line: "HFIX " m n, then " -1.5" for n = 7 and " -1.2" otherwise.
std::string HfixHead(int m, int n);

// Builds the line of one of the modes HFIX, ANIS, SADI, FLAT, SAME, DELU from the selection
// in picking order. Only non-hydrogen atoms of the asymmetric unit are named (SADI also
// hydrogen atoms, with their own labels); an odd SADI selection first loses its last entry.
// `named` receives the non-hydrogen atoms named. Empty when no atom is named.
std::string BuildInstruction(Workspace &ws, MouseMode mode, int hfixM, int hfixN,
                             std::vector<int> &named);

// "DFIX d s a1 a2" and "BIND a1 a2" with the labels of the two picked atoms.
std::string DfixLine(const Workspace &ws, const std::string &distance, const std::string &esd);
std::string BindLine(const Workspace &ws);

// The label of a picked entry: AtomLabels, HLabels, or "Pk." and the index for a peak.
std::string EntryLabel(const Workspace &ws, int kind, int index);

} // namespace orva
