/*
 * Backs the one-atom editor and the parameter setter. LoadAtomFields shows an atom's values and
 * codes as seven-decimal text. WriteAtomFields parses every field, then checks the SFAC range, the
 * AFIX group, changed codes and tied values, and writes only after these pass. Edited keeps a
 * stored value whole when its text is unchanged, so the rounding for display costs no precision on
 * write-back. SetParameterOfPicks gives one code and one value to every picked entry. After any
 * coordinate change, the view position is recomputed through the reference points.
 */
#include "orva/editing/atom_editor.h"

#include "common/number_text.h"
#include "common/text_file.h"
#include "orva/editing/fixing_codes.h"
#include "orva/editing/label_rules.h"
#include "orva/editing/selection.h"
#include "orva/shelx/free_variables.h"

#include <cmath>

namespace orva {

const char *const kSetterNotDefined =
    "Some of the parameters are not reasonably defined!  Check them Again and Retry!";
const char *const kSetterHAniso =
    "Hydrogen atoms may not be treated anisotropically in Orva!  The process is aborted!";

namespace {

// Parameter names by parameter number 1 to 10, used only in refusal messages; index 0 is unused.
const char *const kEditorFieldNames[11] = {"",    "X",   "Y",   "Z",   "sof", "U11",
                                           "U22", "U33", "U23", "U13", "U12"};

size_t U(int i) {
  return static_cast<size_t>(i);
}

std::string TrimUpper(const std::string &s) {
  return common::UpperAscii(common::TrimControl(s));
}

// A number typed into a field; the stored value when the text is still what the field showed.
double Edited(const std::string &text, double stored) {
  // For example, stored 0.123456789 is shown as "0.1234568"; leaving that text returns
  // 0.123456789, while any other text is parsed and may throw.
  if (common::TrimControl(text) == Rounded7Text(stored))
    return stored;
  return common::ParseDouble(common::TrimControl(text));
}

} // namespace

int EditorKindMax(const Workspace &ws) {
  // The kind spinner offers H (kind 2) only when there is at least one H atom.
  return ws.AsymHCount < 1 ? 1 : 2;
}

int EditorIndexMax(const Workspace &ws, int kind) {
  return kind == 2 ? ws.AsymHCount : ws.AsymAtomCount;
}

AtomEditorFields LoadAtomFields(const Workspace &ws, int k, int n) {
  AtomEditorFields f;
  // A kind or index out of range gives all fields empty.
  if (k < 1 || k > 2 || n < 1 || n > EditorIndexMax(ws, k))
    return f;
  const size_t i = U(n);
  // Values 1 to 5 are always shown. Values 6 to 10 are filled only for anisotropic non-H atoms, so
  // they stay empty for H and isotropic atoms.
  for (int p = 1; p <= 5; ++p)
    f[U(p)] = Rounded7Text(ParameterValue(ws, k, n, p));
  for (int p = 1; p <= 10; ++p)
    f[U(10 + p)] = Rounded7Text(ws.ParamCodes[U(k)][i][U(p)]);
  if (k == 1) {
    if (ws.AtomAniso[i] == 1)
      for (int p = 6; p <= 10; ++p)
        f[U(p)] = Rounded7Text(ParameterValue(ws, k, n, p));
    f[21] = ws.AtomLabels[i];
    f[22] = std::to_string(ws.AtomElem[i]);
    f[23] = std::to_string(ws.AtomPart[i]);
    f[24] = std::to_string(ws.AtomAfixGroup[i]);
  } else {
    f[21] = ws.HLabels[i];
    f[22] = std::to_string(ws.HElem[i]);
    f[23] = std::to_string(ws.HPart[i]);
    f[24] = std::to_string(ws.HAfixGroup[i]);
  }
  return f;
}

void ViewPositionFromFrac(const Workspace &ws, double x, double y, double z, double &cx, double &cy,
                          double &cz) {
  const ReferencePoints &r = ws.RefPoints;
  auto comp = [&](const double(&q)[3][11]) {
    // The differences of points 2, 4 and 5 from point 1 act as the cell edges, and point 9 is the
    // offset. For example, (1, 0, 0) lands at point 2 − point 1 + point 9.
    return (q[2][2] - q[2][1]) * x + (q[2][4] - q[2][1]) * y + (q[2][5] - q[2][1]) * z + q[2][9];
  };
  cx = comp(r.X);
  cy = comp(r.Y);
  cz = comp(r.Z);
}

AtomWriteResult WriteAtomFields(Workspace &ws, int k, int n, const AtomEditorFields &f,
                                const ConfirmFunction &confirm) {
  AtomWriteResult r;
  if (k < 1 || k > 2 || n < 1 || n > EditorIndexMax(ws, k))
    return r;
  const size_t i = U(n);
  const bool nonH = k == 1;
  // Only an anisotropic non-H atom has its fields 6 to 10 read and written.
  const bool aniso = nonH && ws.AtomAniso[i] == 1;
  // Everything is read first, so a bad field changes nothing.
  const int elem = common::ParseInt(common::TrimControl(f[22]));
  const int part = common::ParseInt(common::TrimControl(f[23]));
  const int afix = common::ParseInt(common::TrimControl(f[24]));
  double values[11] = {};
  const int lastValue = aniso ? 10 : 5;
  for (int p = 1; p <= lastValue; ++p)
    values[p] = Edited(f[U(p)], ParameterValue(ws, k, n, p));
  double codes[11] = {};
  for (int p = 1; p <= 10; ++p)
    codes[p] = Edited(f[U(10 + p)], ws.ParamCodes[U(k)][i][U(p)]);
  // This check comes after all parsing, so a text that is not a number throws before any message.
  if (elem < 1 || elem > ws.SfacCount) {
    r.message = "The SFAC number must be from 1 to " + std::to_string(ws.SfacCount) + "!";
    return r;
  }
  const int group = AfixFieldGroup(ws, k, n);
  // The AFIX field accepts only the group it showed, or 0 to free the atom.
  if (afix != group && afix != 0) {
    r.message = AfixGroupRange(ws, group);
    return r;
  }
  // Only codes whose text changed are checked, so a stored code the rules would now refuse is not
  // blocked when left alone.
  for (int p = 1; p <= 10; ++p) {
    if (common::TrimControl(f[U(10 + p)]) == Rounded7Text(ws.ParamCodes[U(k)][i][U(p)]))
      continue;
    const std::string refusal = CodeRefusal(codes[p], ws.FvarCount);
    if (!refusal.empty()) {
      r.message = "Fix/FVAR of " + std::string(kEditorFieldNames[p]) + ": " + refusal;
      return r;
    }
  }
  // The save writes a tied parameter's code, so a value typed for it would be lost.
  for (int p = 1; p <= lastValue; ++p) {
    if (values[p] == ParameterValue(ws, k, n, p))
      continue;
    if (std::string why = TiedValueRefusal(ws, k, n, p, codes[p]); !why.empty()) {
      r.message = why;
      // The refused field is refilled with the value its code gives, which is what the save would
      // write.
      r.fieldBack = p;
      r.fieldBackText = Rounded7Text(DecodeParam(codes[p], ws.FvarValues, ws.FvarCount).Value);
      return r;
    }
  }
  if (afix != group) {
    // Here the field is 0 and the group is not; a refused release returns with an empty message
    // and nothing written.
    const AfixRelease freed = ReleaseAfixGroup(ws, k, n, group, confirm);
    if (freed.refused)
      return r;
    r.message = freed.message;
  }

  auto &labels = nonH ? ws.AtomLabels : ws.HLabels;
  const std::string oldName = TrimUpper(labels[i]);
  const std::string newName = TrimUpper(f[21]);
  if (oldName != newName) {
    if (std::string refusal = LabelRefusal(ws, k, n, newName); !refusal.empty()) {
      // A refused label is added after any release message; the remaining fields are still written
      // below.
      r.message += (r.message.empty() ? "" : "\n\n") + refusal;
    } else {
      labels[i] = newName;
      r.renamed.push_back({oldName, labels[i], (nonH ? ws.AtomResiNumber : ws.HResiNumber)[i]});
    }
  }
  (nonH ? ws.AtomElem : ws.HElem)[i] = elem;
  (nonH ? ws.AtomPart : ws.HPart)[i] = part;
  for (int p = 1; p <= lastValue; ++p)
    SetParameterValue(ws, k, n, p, values[p]);
  for (int p = 1; p <= 10; ++p) {
    ws.ParamCodes[U(k)][i][U(p)] = codes[p];
    // Values were set just above, so a tied parameter ends with the value decoded from its code
    // instead of the typed one.
    DecodeTiedParameter(ws, k, n, p); // the value shown is the one the save writes
  }
  ViewPositionFromFrac(ws, values[1], values[2], values[3], ws.CartX[U(k)][i], ws.CartY[U(k)][i],
                       ws.CartZ[U(k)][i]);
  r.written = true;
  return r;
}

SetterResult SetParameterOfPicks(Workspace &ws, int p, SetterWay way, const std::string &edit2,
                                 const std::string &edit4) {
  SetterResult r;
  // Both boxes must hold text for every way, even the ways that do not read them.
  if (common::TrimControl(edit2).empty() || common::TrimControl(edit4).empty()) {
    r.message = kSetterNotDefined;
    return r;
  }
  for (int e = 1; e <= ws.PickCount; ++e)
    if (ws.PickList[U(e)][0] == Hydrogen && p > 5) {
      r.message = kSetterHAniso;
      r.close = true;
      return r;
    }
  // SetterWay::None writes these defaults, code 10 and value 0.5, to every pick.
  double code = 10.0, value = 0.5;
  if (way == SetterWay::AddNewFvar || way == SetterWay::UsePreDefined) {
    common::ParseDouble(common::TrimControl(edit4)); // a bad value stops before any change
    code = common::ParseDouble(common::TrimControl(edit2));
    // AddNewFvar checks the code against the count including the variable it is about to add.
    const int count = ws.FvarCount + (way == SetterWay::AddNewFvar ? 1 : 0);
    const double a = std::fabs(code);
    const int m = FreeVariableOf(code);
    // Only a code that ties the parameter to an existing free variable (never the scale).
    const std::string refusal = m < 2 ? kNewFvarFirst : CodeRefusal(code, count);
    if (!refusal.empty()) {
      r.message = refusal;
      return r;
    }
    if (way == SetterWay::AddNewFvar)
      AddFreeVariable(ws, common::TrimControl(edit4));
    // Worked example: code 31 with fv(3) = 0.6 gives m = 3, f = 1 and value 0.6. Code −31 gives 1
    // × (1 − 0.6) = 0.4.
    const double f = a - 10.0 * m; // p of 10m + p, below 0 for 26 (-4 fv(3))
    const double fv = ws.FvarValues[U(m)];
    value = code > 0 ? f * fv : f * (1 - fv);
  } else if (way == SetterWay::FixedValue || way == SetterWay::UnfixedValue) {
    // Both of these ways take the code and the value exactly as typed.
    code = common::ParseDouble(common::TrimControl(edit2));
    value = common::ParseDouble(common::TrimControl(edit4));
    if (const std::string refusal = CodeRefusal(code, ws.FvarCount); !refusal.empty()) {
      r.message = refusal;
      return r;
    }
  }
  for (int e = 1; e <= ws.PickCount; ++e) {
    const int k = ws.PickList[U(e)][0], i = ws.PickList[U(e)][1];
    if (k == NonH || k == Hydrogen) {
      // Picks beyond the code table are skipped without a message.
      if (U(i) >= ws.ParamCodes[U(k)].size())
        continue;
      ws.ParamCodes[U(k)][U(i)][U(p)] = code;
      SetParameterValue(ws, k, i, p, value);
    } else if (k == Peak && p <= 3) {
      SetParameterValue(ws, k, i, p, value);
    } else {
      continue;
    }
    // A new coordinate moves the drawn atom, so the bonds are found where it is now.
    if (p <= 3)
      ViewPositionFromFrac(ws, ws.FracX[U(k)][U(i)], ws.FracY[U(k)][U(i)], ws.FracZ[U(k)][U(i)],
                           ws.CartX[U(k)][U(i)], ws.CartY[U(k)][U(i)], ws.CartZ[U(k)][U(i)]);
  }
  ReleaseSelection(ws);
  r.changed = true;
  r.close = true;
  return r;
}

std::string PreDefinedCode(int fvarCount) {
  // For example, 3 variables give "31". With fewer than 2, only the scale factor exists and no
  // code is offered.
  return fvarCount >= 2 ? std::to_string(fvarCount * 10 + 1) : std::string();
}

} // namespace orva
