#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/message_boxes.h"

class QTextBrowser;

namespace curvarium {

// The program's help service: shows one context of "curvarium.hlp" in a small help window.
// Whatever goes wrong (no file, no such topic) it reports in its own message box; callers never
// look at the outcome.
class HelpLayer {
 public:
  explicit HelpLayer(MessageBoxes& messages);
  ~HelpLayer();

  // Beside the executable, then ../share/curvarium relative to it, then the working directory.
  static std::vector<std::filesystem::path> DefaultFolders();

  void set_folders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }

  void ShowContext(int context);

  // The help window, or nullptr before the first topic was shown.
  QTextBrowser* window() const { return window_.get(); }

 private:
  MessageBoxes& messages_;
  std::vector<std::filesystem::path> folders_;
  std::unique_ptr<QTextBrowser> window_;
};

}  // namespace curvarium
