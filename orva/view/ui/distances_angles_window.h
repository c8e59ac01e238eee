// The window "Distances and Angles": the neighbour table of the Dist/Ang mode, six columns.
#pragma once
#include "orva/model/atom_list_stamp.h"
#include "orva/view/ui/info_window.h"

#include <array>
#include <string>
#include <vector>

class QTableWidget;

namespace orva {

class TForm16 : public InfoWindow {
  Q_OBJECT
public:
  explicit TForm16(TForm1 &main, QWidget *parent = nullptr);
  // Replaces every row of the grid (row 0 is the headings row of the caller's rows).
  void Fill(const std::vector<std::array<std::string, 6>> &rows);
  // No rows: the table of another structure's atom is not shown.
  void Clear();
  // The atom list changed: the table of an atom that may be another now closes.
  void FollowAtomList();
  QTableWidget *StringGrid1 = nullptr;

private:
  AtomListStamp filled_;
};

} // namespace orva
