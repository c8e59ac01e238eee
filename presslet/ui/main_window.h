// Presslet's main window: the lines of the CIF that was opened.
#pragma once
#include "common/dialogs.h"
#include "presslet/presslet_session.h"
#include "presslet/ui/table_models.h"

#include <QMainWindow>
#include <filesystem>

// Forward declarations are enough because this header holds only pointers to these types.
class QAction;
class QTableView;

namespace presslet {

// The about window and both window titles use these strings.
inline constexpr const char *kTitle = "Converting a CIF into Tables for Publication";
inline constexpr const char *kReleaseDate = "2025-06-01";

class TForm2;
class TForm3;

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  TForm1(common::Dialogs &dialogs, std::filesystem::path startFolder,
         std::filesystem::path programFolder, QWidget *parent = nullptr);

  // This gives non-const access, so callers can change the session that both windows share.
  PressletSession &Session() { return session_; }
  TForm2 *Form2() const { return form2_; }
  TForm3 *Form3() const { return form3_; }

  QTableView *StringGrid1;
  QAction *Open1;
  QAction *SaveTables1;
  QAction *Exit1;
  QAction *ShowTheResults1;
  QAction *Help1;

public slots:
  void Open1Click();
  void Exit1Click();
  void ShowTheResults1Click();
  void Help1Click();
  void CrystalDataClick();

private:
  // This is a reference, so the Dialogs object must outlive this window.
  common::Dialogs &dialogs_;
  // The session is held by value, and lines_ and form2_ reference it, so it lives exactly as long
  // as this window.
  PressletSession session_;
  CifLinesModel *lines_;
  TForm2 *form2_;
  TForm3 *form3_;
};

} // namespace presslet
