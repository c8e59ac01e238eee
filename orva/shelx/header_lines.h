// The instruction lines before FVAR, their row markers, and the one insertion rule every
// command that adds instructions goes through.
#pragma once
#include "orva/model/workspace.h"

#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The marker a header line sets, judged on the line as held (continuation and comment
// lines begin with blanks and set none). Returns nullptr when it sets none.
int *MarkerOfLine(HeaderRows &rows, std::string_view line);
// Sets every marker from the keywords of lines 0..HeaderCount-1 (the last match wins).
void DeriveHeaderRows(InsDocument &doc);

// Inserts `lines` just before the L.S./CGLS line, or at the end of the header when there is
// none, and moves every marker behind the insertion point. Returns the row of the first new
// line. Throws CapacityError when the header would hold more than cmdMax + 1 lines.
int InsertHeaderLines(InsDocument &doc, int cmdMax, const std::vector<std::string> &lines);
// Replaces header line `row` (at least 1) by `lines`; every marker behind it moves.
void ReplaceHeaderLine(InsDocument &doc, int cmdMax, int row,
                       const std::vector<std::string> &lines);
// Removes header line `row` (at least 1); the markers are derived again from the keywords.
void RemoveHeaderLine(InsDocument &doc, int row);

// The capacity message for the header lines.
std::string HeaderCapacityMessage(int cmdMax);

} // namespace orva
