// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_layer.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <fstream>
#include <sstream>

#include "app/help_file.h"

namespace curvarium {

namespace {

// Shows one help topic as HTML in a text browser window. Each ShowContext call searches the
// folders, then reads and parses the file again, so a changed file takes effect at the next call.
// A missing file or topic ends in a message box and leaves the window untouched. Text from the
// file is escaped here before it enters the markup, so a "<" appears as typed.
QString Html(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped();
}

QString TopicHtml(const HelpTopic& topic) {
  QString html = "<h2>" + Html(topic.title) + "</h2>";
  bool in_list = false;
  for (const HelpBlock& block : topic.blocks) {
    const bool item = block.kind == HelpBlock::Kind::kItem;
    // The list tags follow changes of kind, so neighbouring items share one list.
    if (item && !in_list) html += "<ul>";
    if (!item && in_list) html += "</ul>";
    in_list = item;
    switch (block.kind) {
      case HelpBlock::Kind::kHeading:
        html += "<h3>" + Html(block.text) + "</h3>";
        break;
      case HelpBlock::Kind::kItem:
        html += "<li>" + Html(block.text) + "</li>";
        break;
      case HelpBlock::Kind::kParagraph:
        html += "<p>" + Html(block.text) + "</p>";
        break;
    }
  }
  // A topic that ends with an item still has its list open.
  if (in_list) html += "</ul>";
  return html;
}

}  // namespace

HelpLayer::HelpLayer(MessageBoxes& messages, QWidget* owner)
    : messages_(messages), owner_(owner), folders_(DefaultFolders()) {}

// Defined here because the header only declares QTextBrowser, and unique_ptr needs the full type
// to delete it.
HelpLayer::~HelpLayer() = default;

std::vector<std::filesystem::path> HelpLayer::DefaultFolders() {
  std::vector<std::filesystem::path> folders;
  // The program's folder is known only once the application object exists; without one, just the
  // working directory is searched.
  if (QCoreApplication::instance() != nullptr) {
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    folders.push_back(program);
    folders.push_back(program / ".." / "share" / "curvarium");
  }
  folders.push_back(std::filesystem::current_path());
  return folders;
}

void HelpLayer::ShowContext(int context) {
  const auto path = FindHelpFile(folders_);
  if (!path) {
    messages_.Error(std::string("Cannot find the help file \"") + kHelpFileName +
                    "\" beside the program or in the working directory.");
    return;
  }
  std::ifstream file(*path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) {
    messages_.Error("Cannot read the help file \"" + path->string() + "\".");
    return;
  }
  const auto topics = ParseHelpText(text.str());
  const auto topic = topics.find(context);
  if (topic == topics.end()) {
    messages_.Error(std::string("The help file \"") + kHelpFileName +
                    "\" has no topic for context " + std::to_string(context) + ".");
    return;
  }

  if (!window_) {
    window_ = std::make_unique<QTextBrowser>(owner_);
    // Makes it a window of its own; with a parent alone it would be embedded in the owner.
    window_->setWindowFlag(Qt::Window);
    window_->setOpenLinks(false);
    window_->resize(520, 560);
    // Placed on creation only, so a window the user has moved stays put for later topics.
    if (owner_ != nullptr) window_->move(owner_->pos() + QPoint(40, 40));
  }
  window_->setWindowTitle("Curvarium Help - " + QString::fromStdString(topic->second.title));
  window_->setHtml(TopicHtml(topic->second));
  window_->show();
  // The window may already be open behind others, where show() alone would not bring it forward.
  window_->raise();
  window_->activateWindow();
}

}  // namespace curvarium
