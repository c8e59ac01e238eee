// A spin box that takes a typed number beyond its range as the nearest end of it, where
// QSpinBox refuses the keystroke that leaves the range ("300" with a maximum of 131 would
// stay "30").
#pragma once
#include <QSpinBox>

namespace common {

class ClampingSpinBox : public QSpinBox {
public:
  explicit ClampingSpinBox(QWidget *parent = nullptr);

protected:
  QValidator::State validate(QString &text, int &pos) const override;
  void fixup(QString &text) const override;

private:
  bool TypedNumber(const QString &text, int &value) const;
};

} // namespace common
