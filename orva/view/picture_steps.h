// The one set of drawing steps behind every picture: the normal picture and each stereo image
// draw them all (DrawWhole); the displacement and restraint-pick pictures draw some of them
// in their own order. Where a picture is placed is the ViewState it is drawn with (PaintWidth,
// PaintHeight, PaintScale); how large it draws is the StepVariant.
#pragma once
#include "common/canvas.h"
#include "orva/model/workspace.h"
#include "orva/view/renderer.h"

#include <string>
#include <vector>

namespace orva {

// How a picture's steps differ from the normal picture's (the defaults).
struct StepVariant {
  // Sizes and pen widths are multiplied by scaleNum / scaleDen, the product taken first
  // (2 x image width / S0 in the stereo images, 1 elsewhere).
  int scaleNum = 1, scaleDen = 1;
  // The hydrogen atoms get their labels where the normal picture spots and rings them.
  bool hydrogenLabelsInsteadOfSpots = false;
  int bondDistanceColor = PureBlue;
  bool selectionCount = true; // "NSelect=" in the corner
};

class PictureSteps {
public:
  // Projects every displayed point with the current ViewState.
  PictureSteps(Workspace &ws, common::Canvas &canvas, const RenderOptions &o, StepVariant v = {});

  // False before the first structure: the pictures then show the background only.
  bool Loaded() const { return ws_.View.ViewScale > 0; }

  // Every step in the normal picture's order, after clearing; the background only before the
  // first structure.
  void DrawWhole();

  void Clear();
  void SelectionCount();
  // Font size := the label font size; BallRadius and MarkRadius (ComputeSizes).
  void Sizes();
  void Labels();
  void PeakBonds();
  void HydrogenBonds();
  // The cell box when "ShowCell" is on; its axis labels raised by `labelRise` pixels.
  void CellBox(int labelRise = 0);
  void AtomBonds();
  // The SADI pairs: picks 1-2, 3-4, ... joined in the Selection-1 colour.
  void PairLines();
  void Peaks();
  void Atoms();
  void DistanceOverlay();
  void VectorOverlay();
  void BondDistanceOverlay();
  void AlignOverlay();
  // Last, over everything; left out where the label step drew them.
  void HydrogenLabels();

  // For pictures that draw their own atoms.
  int Count(int kind) const { return count_[kind]; }
  bool In(int kind, int i) const { return p_[kind].in[static_cast<size_t>(i)] != 0; }
  int X(int kind, int i) const { return p_[kind].x[static_cast<size_t>(i)]; }
  int Y(int kind, int i) const { return p_[kind].y[static_cast<size_t>(i)]; }
  int Mark() const { return mark_; }
  int Ball() const { return ball_; }
  int LabelFont() const { return labelFont_; }
  int Scaled(double w) const; // Round(w x scaleNum / scaleDen)
  int Color(int n) const { return ws_.Graphics.Colors[static_cast<size_t>(n)]; }
  int Size(int n) const { return ws_.Graphics.Sizes[static_cast<size_t>(n)]; }
  int ElementColor(int i) const;
  std::string PartSuffix(const Table<int> &parts, int i, int asym) const;
  void Pen(int formWidth, int color); // the width as the form holds it, scaled here
  void Brush(int color);
  void NoBrush() { c_.state.brushStyle = common::BrushStyle::Clear; }
  void Line(int x1, int y1, int x2, int y2);
  void Circle(int x, int y, int r) { c_.Ellipse(x - r, y - r, x + r, y + r); }

private:
  struct Projected {
    std::vector<int> x, y;
    std::vector<char> in;
  };
  void Project(int kind);
  bool PickOk(int n) const;
  bool PickIn(int n) const { return PickOk(n) && In(ws_.PickList[n][0], ws_.PickList[n][1]); }
  double PickCart(int n, int axis) const;
  int PX(int n) const { return X(ws_.PickList[n][0], ws_.PickList[n][1]); }
  int PY(int n) const { return Y(ws_.PickList[n][0], ws_.PickList[n][1]); }
  int Flag(int kind, int i) const;
  bool BondEnds(int k1, int i1, int k2, int i2) const;
  void Ring(int x, int y);
  void Midpoint(int a, int b, int &x, int &y) const;
  void OverlayPen(int color);
  bool PeaksShown() const { return ws_.Switches.ShowPks && Count(Peak) > 0; }
  bool HydrogensShown() const { return ws_.Switches.ShowHs && Count(Hydrogen) > 0; }

  Workspace &ws_;
  common::Canvas &c_;
  const RenderOptions &o_;
  StepVariant v_;
  Projected p_[4];
  int count_[4] = {0, 0, 0, 0};
  int labelFont_ = 0, ball_ = 0, mark_ = 0;
};

} // namespace orva
