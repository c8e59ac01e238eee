// The header edits of the job-command window: replacing, removing and moving a line, and the
// seven job commands inserted before L.S./CGLS.
#pragma once
#include "orva/model/workspace.h"

#include <string>

namespace orva {

// The line of job command 1..7 ("ACTA" .. "CONF"); empty for any other number.
std::string JobCommandLine(int number);

// Replaces header line `row` by `text` trimmed and sets the markers again from the keywords.
// A comment or continuation line (it begins with a blank) keeps leading blanks: SHELXL would
// read it as an instruction without them. The TITL row takes only a text that begins with TITL;
// false when the edit was refused.
bool ReplaceJobLine(InsDocument &doc, int row, const std::string &text);

// Whether a line is a TEMP instruction (SHELXL reads its value in degrees Celsius).
bool IsTempLine(const std::string &line);

// Inserts job command `number` before L.S./CGLS, except that TEMP replaces the first TEMP line
// of the header and removes the others. Returns the row of the line. Throws CapacityError when
// the header is full.
int AddJobCommand(InsDocument &doc, int cmdMax, int number);

// Swaps lines `row` and `row` + 1 (down) or `row` - 1 (up); the markers go with their lines.
// Row 0 never moves. Returns the row the line is now on, or -1 when nothing moved.
int MoveJobLine(InsDocument &doc, int row, bool down);

} // namespace orva
