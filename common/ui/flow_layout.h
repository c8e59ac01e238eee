// A layout that places its items left to right and starts a new row where the width ends, so
// a panel of buttons stays inside a narrow window.
#pragma once
#include <QLayout>
#include <QList>

namespace common {

class FlowLayout : public QLayout {
public:
  explicit FlowLayout(QWidget *parent, int spacing = 4);
  ~FlowLayout() override;

  void addItem(QLayoutItem *item) override;
  int count() const override;
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  // All items in one row.
  QSize sizeHint() const override;
  void setGeometry(const QRect &rect) override;

private:
  // Places the items in `rect` (only measures when `apply` is false), each row's items
  // centred on the row; returns the height used.
  int Arrange(const QRect &rect, bool apply) const;
  QList<QLayoutItem *> items_;
  int spacing_;
};

} // namespace common
