// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace curvarium {

// The program's message boxes, each with one OK button. Texts use a lone carriage return (code
// 13) as the line break. Handlers talk to this interface only, so tests can answer the boxes
// without a modal wait.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Warning(const std::string& text) = 0;
  virtual void Information(const std::string& text) = 0;
  virtual void Error(const std::string& text) = 0;
};

// Modal boxes titled "Warning", "Information" and "Error" with the matching icon.
class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}

  void set_owner(QWidget* owner) { owner_ = owner; }

  void Warning(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;

 private:
  QWidget* owner_;
};

// Remembers every box instead of showing it.
class RecordingMessageBoxes : public MessageBoxes {
 public:
  enum class Kind { kWarning, kInformation, kError };
  struct Box {
    Kind kind;
    std::string text;
    bool operator==(const Box&) const = default;
  };

  void Warning(const std::string& text) override { boxes.push_back({Kind::kWarning, text}); }
  void Information(const std::string& text) override {
    boxes.push_back({Kind::kInformation, text});
  }
  void Error(const std::string& text) override { boxes.push_back({Kind::kError, text}); }

  std::vector<Box> boxes;
};

// A box text for the screen: every carriage return, alone or before a line feed, becomes one
// line break.
std::string ScreenLines(const std::string& text);

}  // namespace curvarium
