// The whole of Orva on scripted dialogs: its windows over a program folder of their own, and
// fixture files copied into a working folder, opened through the main window's Open command.
// For tests that link the windows (orva_ui).
#pragma once
#include "common/dialogs.h"
#include "common/pacing.h"
#include "common/text_file.h"
#include "orva/app/ui/windows.h"
#include "orva/view/ui/main_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

struct OrvaSession {
  CurrentDirGuard keepCwd;
  TempDir program, work;
  common::ScriptedDialogs dialogs;
  std::unique_ptr<orva::OrvaWindows> windows;
  orva::TForm1 *w = nullptr;

  // `fixtures`: a file or a folder of tests/fixtures, copied into the working folder.
  explicit OrvaSession(const std::string &fixtures, int width = 900, int height = 700) {
    common::SetPausesEnabled(false);
    CopyProgramData(program.path());
    std::filesystem::copy(FixturePath(fixtures), work.path());
    std::filesystem::current_path(program.path());
    windows = std::make_unique<orva::OrvaWindows>(dialogs, program.path());
    w = windows->Form1.get();
    w->resize(width, height);
    w->show();
  }
  // Opens a file of the working folder; fails the test when it is refused.
  void Open(const std::string &name) {
    dialogs.openFiles.push_back(work / name);
    w->Open1Click();
    ASSERT_EQ(w->ws.Paths.CurrentFileName, work / name)
        << (dialogs.messages.empty() ? "" : dialogs.messages.back());
  }
  // The index of the atom `label` of `kind` in the asymmetric unit, 0 when there is none.
  int Index(int kind, const std::string &label) const {
    const auto &labels = kind == orva::NonH ? w->ws.AtomLabels : w->ws.HLabels;
    for (int i = 1; i <= (kind == orva::NonH ? w->ws.AsymAtomCount : w->ws.AsymHCount); ++i)
      if (common::TrimControl(labels[static_cast<size_t>(i)]) == label)
        return i;
    return 0;
  }
};

} // namespace testsupport
