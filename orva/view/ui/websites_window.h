// The web resources window "Shelxl/ORTEP/Others Relevant Websites": titles and addresses as
// text to copy; nothing here starts a browser or any other program.
#pragma once
#include "orva/view/ui/info_window.h"

class QPlainTextEdit;

namespace orva {

class TForm20 : public InfoWindow {
  Q_OBJECT
public:
  explicit TForm20(TForm1 &main, QWidget *parent = nullptr);
  QPlainTextEdit *Memo1 = nullptr;
};

} // namespace orva
