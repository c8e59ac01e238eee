// The about window "About Orva".
#include "orva/view/ui/about_window.h"

#include "common/ui/qt_dialogs.h"
#include "orva/view/info_texts.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace orva {

namespace {

// The picture: a small ball-and-stick ring drawn by the program itself.
QPixmap AboutPicture() {
  QPixmap pm(220, 160);
  pm.fill(QColor(16, 24, 48));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPointF ring[6];
  for (int i = 0; i < 6; ++i) {
    // The angles start at 30 degrees and step by 60 degrees, putting six vertices at radius 48
    // around (110, 80). For example, i = 0 lands at about (151.6, 104).
    double a = M_PI / 3 * i + M_PI / 6;
    ring[i] = QPointF(110 + 48 * std::cos(a), 80 + 48 * std::sin(a));
  }
  p.setPen(QPen(QColor(200, 200, 210), 5));
  // The modulo joins vertex 5 back to vertex 0, which closes the ring.
  for (int i = 0; i < 6; ++i)
    p.drawLine(ring[i], ring[(i + 1) % 6]);
  // Each even vertex gets an outer red ball at 1.55 times its distance from the centre, about 74
  // pixels out. The bond pen is restored after each ball because the balls are drawn without a
  // pen.
  for (int i = 0; i < 6; i += 2) {
    QPointF out = ring[i] + (ring[i] - QPointF(110, 80)) * 0.55;
    p.drawLine(ring[i], out);
    p.setBrush(QColor(230, 60, 50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(out, 9, 9);
    p.setPen(QPen(QColor(200, 200, 210), 5));
  }
  p.setPen(Qt::NoPen);
  // The atoms are drawn last, covering the bond ends: blue on even vertices, grey on odd ones.
  for (int i = 0; i < 6; ++i) {
    p.setBrush(i % 2 ? QColor(90, 90, 100) : QColor(60, 110, 220));
    p.drawEllipse(ring[i], 12, 12);
  }
  return pm;
}

} // namespace

TForm19::TForm19(TForm1 &main, QWidget *parent) : InfoWindow(main, "About Orva", parent) {
  auto *central = new QWidget(this);
  auto *v = new QVBoxLayout(central);
  Image1 = new QLabel(central);
  Image1->setPixmap(AboutPicture());
  Image1->setAlignment(Qt::AlignCenter);
  v->addWidget(Image1);
  const AboutText &t = AboutTexts();
  // Each label gets its own font size, weight and word wrap, and is returned so that the named
  // fields keep it. The Further lines are not stored.
  auto add = [&](const std::string &text, int size, bool bold) {
    auto *l = new QLabel(common::ToQ(text), central);
    QFont f = l->font();
    f.setPointSize(size);
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(true);
    v->addWidget(l);
    return l;
  };
  Label1 = add(t.Label1, 20, true);
  Label2 = add(t.Label2, 12, true);
  Label7 = add(t.Label7, 10, false);
  Label11 = add(t.Label11, 10, false);
  Label12 = add(t.Label12, 10, false);
  Label13 = add(t.Label13, 10, false);
  for (const auto &line : t.Further)
    add(line, 9, false);
  Label8 = add(t.Label8, 9, false);
  Label3 = add(t.Label3, 9, false);
  setCentralWidget(central);
  resize(420, 560);
}

} // namespace orva
