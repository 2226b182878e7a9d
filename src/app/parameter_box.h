// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <string>

#include "document/catalogue.h"

class QKeyEvent;
class QWheelEvent;

namespace curvarium {

// One parameter edit box. Besides editing, it asks for its number to be moved: the Up and Down
// keys and each notch of the mouse wheel ask for one unit of the last digit, ten with Shift.
class ParameterBox : public QLineEdit {
  Q_OBJECT

 public:
  ParameterBox(ParameterField field, const QString& text, QWidget* parent = nullptr);

  ParameterField field() const { return field_; }

  // The text as the reading takes it, one byte per character.
  std::string Text() const;
  // Puts a text the program made into the box, showing it from its start.
  void ShowText(const std::string& text);
  // Puts the moved number into the box; the caret keeps its place counted from the end, so it
  // stays on the digit that moves.
  void ShowNudgedText(const std::string& text);

 signals:
  void NudgeRequested(int units);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  ParameterField field_;
  // Wheel movement not yet amounting to a whole notch (fine-grained wheels and touchpads).
  int wheel_remainder_ = 0;
};

}  // namespace curvarium
