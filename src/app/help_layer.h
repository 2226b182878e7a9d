// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/message_boxes.h"

class QTextBrowser;
class QWidget;

namespace curvarium {

// The program's help service: shows one context of "curvarium.hlp" in a small help window.
// Whatever goes wrong (no file, no such topic) it reports in its own message box; callers never
// look at the outcome.
class HelpLayer {
 public:
  // The help window belongs to owner's window: it closes with it and never keeps the program
  // running on its own.
  explicit HelpLayer(MessageBoxes& messages, QWidget* owner = nullptr);
  ~HelpLayer();

  // Beside the executable, then ../share/curvarium relative to it, then the working directory.
  static std::vector<std::filesystem::path> DefaultFolders();

  void set_folders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }

  void ShowContext(int context);

  // The help window, or nullptr before the first topic was shown.
  QTextBrowser* window() const { return window_.get(); }

 private:
  MessageBoxes& messages_;
  QWidget* owner_;
  std::vector<std::filesystem::path> folders_;
  std::unique_ptr<QTextBrowser> window_;
};

}  // namespace curvarium
