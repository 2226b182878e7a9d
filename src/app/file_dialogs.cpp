// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QString>

namespace curvarium {

// Asks each question with a fresh modal dialog, starting in the working directory, and returns the
// chosen path as bytes or nothing.
std::optional<std::string> QtFileDialogs::SaveFileName(const SaveQuestion& question) {
  QFileDialog dialog(owner_, QString::fromStdString(question.title),
                     QDir::current().filePath(QString::fromStdString(question.suggested_name)),
                     QString::fromStdString(question.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QString::fromStdString(question.suffix));
  // Acceptance without a selected file counts as cancelling, so front() below has an entry to
  // return.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The name as the file system spells it, whatever the locale.
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

}  // namespace curvarium
