// The header edits of the job-command window: replacing, removing and moving a line, and the
// seven job commands inserted before L.S./CGLS.
#pragma once
#include "orva/model/workspace.h"

#include <string>

namespace orva {

// The line of job command 1..7 ("ACTA" .. "CONF"); empty for any other number.
std::string JobCommandLine(int number);

// Replaces header line `row` by `text` trimmed and sets the markers again from the keywords.
// The TITL row takes only a text that begins with TITL; false when the edit was refused.
bool ReplaceJobLine(InsDocument &doc, int row, const std::string &text);

// Swaps lines `row` and `row` + 1 (down) or `row` - 1 (up); the markers go with their lines.
// Row 0 never moves. Returns the row the line is now on, or -1 when nothing moved.
int MoveJobLine(InsDocument &doc, int row, bool down);

} // namespace orva
