// The import tests' program: a program folder with the shipped settings, a working folder
// and the model before any open.
#pragma once
#include "common/errors.h"
#include "orva/exchange/import_readers.h"
#include "orva/shelx/ins_reader.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace importtest {

struct Program {
  testsupport::TempDir dir, work;
  orva::Workspace ws;
  Program() {
    testsupport::CopyProgramData(dir.path());
    ws.Paths.StartupDir = dir.path();
    ws.Limits = orva::ArrayLimits::Defaults();
    ws.Set_Array_MaxClick();
  }
  // A copy of one of our fixtures in the working folder: saving renames files beside it.
  std::filesystem::path Fixture(const std::string &name) {
    const std::filesystem::path file = work / name;
    std::filesystem::copy_file(testsupport::FixturePath("orva/exchange/" + name), file,
                               std::filesystem::copy_options::overwrite_existing);
    return file;
  }
  // The model after opening one of our instruction files.
  orva::Workspace Opened(const std::string &fixture) {
    orva::ReaderEvents events;
    return orva::ReadInstructionFile(ws, Fixture(fixture), events);
  }
  orva::Workspace Import(const orva::Workspace &from, orva::ImportFormat f,
                         const std::filesystem::path &file, orva::ImportReport &report) {
    return orva::ImportStructure(from, f, file, report);
  }
  // A fixture imported with nothing open.
  orva::Workspace Import(orva::ImportFormat f, const std::string &fixture) {
    orva::ImportReport report;
    return orva::ImportStructure(ws, f, testsupport::FixturePath("orva/exchange/" + fixture),
                                 report);
  }
  // The message of a refused import of `text`, or "" when it was accepted.
  std::string Refusal(orva::ImportFormat f, const std::string &name, const std::string &text) {
    orva::ImportReport report;
    try {
      orva::ImportStructure(ws, f, work.Write(name, text), report);
    } catch (const common::AppError &e) {
      return e.what();
    }
    return "";
  }
};

// The header lines as held.
inline std::vector<std::string> Header(const orva::Workspace &ws) {
  return {ws.Doc.HeaderLines.begin(), ws.Doc.HeaderLines.begin() + ws.Doc.HeaderCount};
}

} // namespace importtest
