// A fixture file opened as the program opens it, in a temporary folder of its own.
#pragma once
#include "orva/editing/apply.h"
#include "orva/editing/selection.h"
#include "orva/shelx/fvar_refresh.h"
#include "orva/shelx/ins_reader.h"

#include "common/text_file.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace editing2 {

struct OpenedFile {
  testsupport::TempDir tmp;
  orva::Workspace start, ws;
  explicit OpenedFile(const std::string &fixture) {
    testsupport::CopyProgramData(tmp / "program");
    const std::filesystem::path copy = tmp / std::filesystem::path(fixture).filename().string();
    std::filesystem::copy_file(testsupport::FixturePath(fixture), copy);
    start.Paths.StartupDir = tmp / "program";
    start.Limits = orva::ArrayLimits::Defaults();
    start.Set_Array_MaxClick();
    ws = Read(copy);
  }
  orva::Workspace Read(const std::filesystem::path &file) {
    orva::ReaderEvents ev;
    orva::Workspace w = orva::ReadInstructionFile(start, file, ev);
    orva::ReAssignFV1Click(w);
    return w;
  }
  // The atom of `kind` labelled `label` in residue `residue`; 0 when there is none.
  int Index(int kind, const std::string &label, int residue) const {
    const auto &labels = kind == orva::NonH ? ws.AtomLabels : ws.HLabels;
    const auto &resi = kind == orva::NonH ? ws.AtomResiNumber : ws.HResiNumber;
    for (int i = 1; i <= (kind == orva::NonH ? ws.AsymAtomCount : ws.AsymHCount); ++i)
      if (common::TrimControl(labels[i]) == label && resi[i] == residue)
        return i;
    return 0;
  }
  // Deletes the non-H atoms (label, residue) with Yes to any question: the question ("" when
  // none) and what Apply leaves.
  std::pair<std::string, orva::ApplyResult>
  DeleteSayingYes(const std::vector<std::pair<std::string, int>> &atoms) {
    ws.PickCount = 0;
    for (const auto &[label, residue] : atoms) {
      const int i = Index(orva::NonH, label, residue);
      EXPECT_GT(i, 0) << label;
      orva::Pick(ws, orva::NonH, i);
    }
    ws.Mouse.Mode = orva::MouseMode::Delete;
    std::string asked;
    orva::ApplyControls c;
    c.confirmDelete = [&](const std::string &q) {
      asked = q;
      return true;
    };
    orva::ApplyResult r = orva::ApplyButton(ws, c);
    orva::ReAssignFV1Click(ws);
    return {asked, std::move(r)};
  }
};

} // namespace editing2
