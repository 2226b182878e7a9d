// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace curvarium {

// What the user is asked when a file is to be written.
struct SaveQuestion {
  std::string title;           // "Export PNG"
  std::string suggested_name;  // "curvarium.png"
  std::string filter;          // "PNG pictures (*.png)"
  std::string suffix;          // "png": added to a name typed without it
  bool operator==(const SaveQuestion&) const = default;
};

// The program's file dialogs. Handlers talk to this interface only, so tests can answer the
// dialogs without a modal wait.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The name of the file to write, or nothing when the user cancels.
  virtual std::optional<std::string> SaveFileName(const SaveQuestion& question) = 0;
};

// The toolkit's modal file dialog, which also asks before a file is replaced.
class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* owner = nullptr) : owner_(owner) {}

  void set_owner(QWidget* owner) { owner_ = owner; }

  std::optional<std::string> SaveFileName(const SaveQuestion& question) override;

 private:
  QWidget* owner_;
};

// Answers each dialog with the next of `answers` (cancelling once they run out) and remembers
// every question.
class ScriptedFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> SaveFileName(const SaveQuestion& question) override {
    questions.push_back(question);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }

  std::vector<std::optional<std::string>> answers;
  std::vector<SaveQuestion> questions;
};

}  // namespace curvarium
