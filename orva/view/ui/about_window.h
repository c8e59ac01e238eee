// The about window "About Orva": a picture and the program's labels.
#pragma once
#include "orva/view/ui/info_window.h"

class QLabel;

namespace orva {

class TForm19 : public InfoWindow {
  Q_OBJECT
public:
  explicit TForm19(TForm1 &main, QWidget *parent = nullptr);
  QLabel *Image1 = nullptr; // the picture
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label7 = nullptr, *Label11 = nullptr,
         *Label12 = nullptr, *Label13 = nullptr, *Label8 = nullptr, *Label3 = nullptr;
};

} // namespace orva
