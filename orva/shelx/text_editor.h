// The text editor's file handling: any text file as memo text and back, in the line-end
// style it was read with.
#pragma once
#include "common/text_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orva {

struct EditorText {
  common::TextFile file;
  common::LineEnd lineEnd = common::LineEnd::CrLf; // LF when the file's first line end is LF
};

// Throws FileError when the file cannot be read.
EditorText LoadEditorText(const std::filesystem::path &file);

// The memo's text of lines (joined by LF), and its lines again; an empty text has none.
std::string JoinMemoLines(const std::vector<std::string> &lines);
std::vector<std::string> SplitMemoText(const std::string &text);

} // namespace orva
