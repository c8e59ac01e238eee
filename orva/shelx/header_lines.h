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

// The header row after the instruction that begins at header row `row` and the rows that
// carry it on.
int HeaderInstructionEnd(const InsDocument &doc, int row);

// Inserts `lines` just before the L.S./CGLS line, or at the end of the header when there is
// none, and moves every marker behind the insertion point. Returns the row of the first new
// line. Throws CapacityError when the header would hold more than cmdMax + 1 lines.
int InsertHeaderLines(InsDocument &doc, int cmdMax, const std::vector<std::string> &lines);
// Replaces header line `row` (at least 1) by `lines`; every marker behind it moves.
void ReplaceHeaderLine(InsDocument &doc, int cmdMax, int row,
                       const std::vector<std::string> &lines);
// Removes header line `row` (at least 1); the markers are derived again from the keywords.
void RemoveHeaderLine(InsDocument &doc, int row);

// Puts SHELXL's suggested hydrogen-bond lines in place of the bare HTAB at `bareRow`. An HTAB
// or EQIV line the header already holds (compared in upper case, blanks collapsed) is not
// added again, the suggestions' own EQIV lines go first, and the block goes after every EQIV
// of the header that defines a code "_$n" it uses. Returns the lines added.
std::vector<std::string> ImportHtabSuggestions(InsDocument &doc, int cmdMax, int bareRow,
                                               const std::vector<std::string> &suggested);

// The capacity message for the header lines.
std::string HeaderCapacityMessage(int cmdMax);

} // namespace orva
