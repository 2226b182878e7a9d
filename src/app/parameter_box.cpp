// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/parameter_box.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace curvarium {

namespace {

// A line edit that turns the up and down keys and the mouse wheel into NudgeRequested signals. It
// does not change the number itself: the receiver works out the new text and hands it back through
// ShowNudgedText.
constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
constexpr int kShiftUnits = 10;

QString Latin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ParameterBox::ParameterBox(ParameterField field, const QString& text, QWidget* parent)
    : QLineEdit(text, parent), field_(field) {}

std::string ParameterBox::Text() const {
  return text().toLatin1().toStdString();
}

void ParameterBox::ShowText(const std::string& text) {
  setText(Latin1(text));
  setCursorPosition(0);
}

void ParameterBox::ShowNudgedText(const std::string& text) {
  // The cursor keeps its distance from the end, so it stays at the same digit when the number
  // grows. In "9.9" with the cursor before the last digit, the distance is 1; "10.0" then puts it
  // at 4 - 1 = 3.
  const int from_end = static_cast<int>(this->text().size()) - cursorPosition();
  setText(Latin1(text));
  setCursorPosition(std::max(0, static_cast<int>(text.size()) - from_end));
}

void ParameterBox::keyPressEvent(QKeyEvent* event) {
  // Arrow keys on the keypad carry an extra modifier, which must not count.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool up = event->key() == Qt::Key_Up;
  if ((up || event->key() == Qt::Key_Down) &&
      (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
    const int units = modifiers == Qt::ShiftModifier ? kShiftUnits : 1;
    emit NudgeRequested(up ? units : -units);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void ParameterBox::wheelEvent(QWheelEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) {
    QLineEdit::wheelEvent(event);
    return;
  }
  // Some systems turn a wheel turned with Shift held into a sideways one.
  const QPoint delta = event->angleDelta();
  wheel_remainder_ += delta.y() != 0 ? delta.y() : (modifiers == Qt::ShiftModifier ? delta.x() : 0);
  const int notches = wheel_remainder_ / kNotch;
  // Fine-grained wheels send parts of a notch of 120. Three turns of 50 give one nudge and leave
  // 30 for the next.
  wheel_remainder_ -= notches * kNotch;
  if (notches != 0) {
    emit NudgeRequested(notches * (modifiers == Qt::ShiftModifier ? kShiftUnits : 1));
  }
  event->accept();
}

}  // namespace curvarium
