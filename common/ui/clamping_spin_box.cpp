/*
 * Lets a typed number outside the range pass validation, then clamps it when editing ends.
 * validate turns Invalid into Intermediate whenever TypedNumber finds an integer between the
 * prefix and suffix, and fixup replaces that text with the nearest end. With a minimum of 10, a
 * typed "5" becomes "10".
 */
#include "common/ui/clamping_spin_box.h"

#include <algorithm>

namespace common {

ClampingSpinBox::ClampingSpinBox(QWidget *parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

bool ClampingSpinBox::TypedNumber(const QString &text, int &value) const {
  QString t = text;
  if (!prefix().isEmpty() && t.startsWith(prefix()))
    t.remove(0, prefix().size());
  if (!suffix().isEmpty() && t.endsWith(suffix()))
    t.chop(suffix().size());
  bool ok = false;
  value = t.trimmed().toInt(&ok);
  return ok;
}

QValidator::State ClampingSpinBox::validate(QString &text, int &pos) const {
  const QValidator::State state = QSpinBox::validate(text, pos);
  int value = 0;
  // Out of range but a number: typing may go on, and the end of the range is taken.
  if (state == QValidator::Invalid && TypedNumber(text, value))
    return QValidator::Intermediate;
  return state;
}

void ClampingSpinBox::fixup(QString &text) const {
  int value = 0;
  // Text that holds no number is left to QSpinBox's own correction.
  if (TypedNumber(text, value))
    text = prefix() + textFromValue(std::clamp(value, minimum(), maximum())) + suffix();
  else
    QSpinBox::fixup(text);
}

} // namespace common
