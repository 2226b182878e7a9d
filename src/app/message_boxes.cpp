// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_boxes.h"

#include <QMessageBox>
#include <QString>

namespace curvarium {

namespace {

// Shows the program's texts in modal boxes, where each public method supplies only the icon and
// title. The call returns once the user closes the box, so the caller waits. Texts first pass
// through ScreenLines, which makes their carriage returns visible as line breaks.
void ShowBox(QWidget* owner, QMessageBox::Icon icon, const char* title, const std::string& text) {
  QMessageBox box(icon, QString::fromLatin1(title), QString::fromStdString(ScreenLines(text)),
                  QMessageBox::Ok, owner);
  box.exec();
}

}  // namespace

std::string ScreenLines(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += '\n';
      // Skips the line feed of a pair, so "a\r\nb" becomes "a\nb" with one break.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  return lines;
}

void QtMessageBoxes::Warning(const std::string& text) {
  ShowBox(owner_, QMessageBox::Warning, "Warning", text);
}

void QtMessageBoxes::Information(const std::string& text) {
  ShowBox(owner_, QMessageBox::Information, "Information", text);
}

void QtMessageBoxes::Error(const std::string& text) {
  ShowBox(owner_, QMessageBox::Critical, "Error", text);
}

}  // namespace curvarium
