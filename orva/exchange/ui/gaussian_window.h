// The window "Setting up a Gaussian Input Command File to be Saved": head, title, charge,
// multiplicity, coordinates and tail of a Gaussian job.
#pragma once
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

class QListWidget;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orva {

class TForm1;

class TForm25 : public QWidget {
  Q_OBJECT
public:
  explicit TForm25(TForm1 &main, QWidget *parent = nullptr);

  // The grids' rows as bytes; the lists show them.
  const std::vector<std::string> &HeadRows() const { return head_; }
  const std::vector<std::string> &CoordinateRows() const { return coordinates_; }
  const std::vector<std::string> &TailRows() const { return tail_; }
  void SetHead(std::vector<std::string> rows);
  void SetCoordinates(std::vector<std::string> rows);
  void SetTail(std::vector<std::string> rows);

  QListWidget *StringGrid1 = nullptr; // head
  QListWidget *StringGrid3 = nullptr; // coordinates
  QListWidget *StringGrid2 = nullptr; // tail
  QPushButton *LoadHead = nullptr, *LoadTail = nullptr, *Button1 = nullptr, *Button2 = nullptr;
  QLineEdit *Title = nullptr;
  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr;

public slots:
  void Button1Click();
  void Button2Click();
  void LoadHeadClick();
  void LoadTailClick();
  void SpinEdit3Change();

private:
  std::filesystem::path Folder() const;
  TForm1 &main_;
  std::vector<std::string> head_, coordinates_, tail_;
};

// "head<N>.inf and tail<N>.inf do not exist in your Orva/gaussian folder"
std::string MissingTemplatesMessage(int n);

} // namespace orva
