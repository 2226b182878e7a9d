// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "app/help_file.h"
#include "app/help_layer.h"
#include "app/main_window.h"
#include "app/message_boxes.h"

namespace curvarium {
namespace {

using Block = HelpBlock;
using BlockKind = HelpBlock::Kind;

// Binary mode writes the text byte for byte, so line ends stay as the test spells them on every
// platform.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Only contexts 1 and 2 exist here, and each has text the other lacks, so the text shown tells
// which topic was opened.
constexpr const char* kSmallHelp =
    "[context 1] Main\n"
    "First topic.\n"
    "[context 2] Box b\n"
    "Text of b.\n";

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT

 private slots:
  void parsesTopicsHeadingsItemsAndParagraphs();
  void shippedHelpFileCoversBothContextsAndEveryType();
  void findsTheFileInTheFirstFolderThatHoldsIt();
  void missingFileOrTopicIsReportedAndNothingIsShown();
  void helpButtonAndHelpKeyShowTheirContexts();
};

void HelpTest::parsesTopicsHeadingsItemsAndParagraphs() {
  // Plain lines join with a space until a blank line or a line of another kind. An item goes on
  // only over indented lines, so "that hops." belongs to Hopalong while "After the list." starts a
  // paragraph. The comment line leaves no block, and the spaces and carriage return after the
  // first title are dropped.
  const auto topics = ParseHelpText(
      "text before any topic is ignored\n"
      "[context 1] Main window  \r\n"
      "# a comment\n"
      "A paragraph\n"
      "on two lines.\n"
      "\n"
      "== Types\n"
      "- Hopalong: an orbit\n"
      "  that hops.\n"
      "- Mandelbrot\n"
      "After the list.\n"
      "\n"
      "[context x] not a topic line, so paragraph text\n"
      "[context 7] Seventh\n");
  // Three lines start with "[context", but x is not a number, so only two topics result. They are
  // looked up by context number, 1 and 7, not by position.
  QCOMPARE(topics.size(), std::size_t{2});
  const HelpTopic& main = topics.at(1);
  QCOMPARE(main.title, std::string("Main window"));
  const std::vector<Block> expected = {
      {BlockKind::kParagraph, "A paragraph on two lines."},
      {BlockKind::kHeading, "Types"},
      {BlockKind::kItem, "Hopalong: an orbit that hops."},
      {BlockKind::kItem, "Mandelbrot"},
      {BlockKind::kParagraph, "After the list."},
      {BlockKind::kParagraph, "[context x] not a topic line, so paragraph text"},
  };
  QVERIFY(main.blocks == expected);
  QCOMPARE(topics.at(7).title, std::string("Seventh"));
  // A topic with a title and no text is kept with an empty list rather than dropped.
  QVERIFY(topics.at(7).blocks.empty());
}

void HelpTest::shippedHelpFileCoversBothContextsAndEveryType() {
  const auto topics = ParseHelpText(ReadFile(CURVARIUM_HELP_FILE));
  // Both topics are checked first because at() in text_of throws when a context is missing.
  QVERIFY(topics.count(1) == 1 && topics.count(2) == 1);
  auto text_of = [&](int context) {
    std::string text;
    // The line break after each block keeps a name from being found across the end of one block
    // and the start of the next.
    for (const Block& block : topics.at(context).blocks) text += block.text + "\n";
    return text;
  };
  const std::string main = text_of(1);
  for (const char* name : {"Hopalong", "CircleSquare", "Mandelbrot", "Graphtals", "Epicycloid",
                           "Hypocycloid", "Corners", "Koch snowflake", "Dragon curve", "Groups",
                           "In order", "Random", "examples.txt", "pic001.bmp", "Clear"}) {
    // The name is passed as the message, so a failure tells which word the help text lacks.
    QVERIFY2(main.find(name) != std::string::npos, name);
  }
  QVERIFY(text_of(2).find("Corners") != std::string::npos);
}

// The search takes folders in the order given and stops at the first that holds a regular file of
// that name.
void HelpTest::findsTheFileInTheFirstFolderThatHoldsIt() {
  QTemporaryDir root;
  QVERIFY(root.isValid());
  const std::filesystem::path base = root.path().toStdString();
  const auto empty = base / "empty";
  const auto first = base / "first";
  const auto second = base / "second";
  for (const auto& folder : {empty, first, second}) std::filesystem::create_directory(folder);
  // A folder named like the file does not count.
  std::filesystem::create_directory(empty / kHelpFileName);
  WriteFile(first / kHelpFileName, kSmallHelp);
  WriteFile(second / kHelpFileName, kSmallHelp);

  // "empty" holds only a folder with the file's name and is passed over. The second call swaps the
  // other two, which shows that the order of the list decides and not the folder names.
  QCOMPARE(FindHelpFile({empty, first, second}).value(), first / kHelpFileName);
  QCOMPARE(FindHelpFile({second, first}).value(), second / kHelpFileName);
  // A folder that does not exist is passed over like one without the file; the search ends with no
  // value and no error.
  QVERIFY(!FindHelpFile({empty, base / "nowhere"}).has_value());
}

// One HelpLayer goes through three stages in turn: no file, a file without the topic, and a topic
// that exists. The boxes are never cleared, so their count grows from 1 to 2 and then stays there.
void HelpTest::missingFileOrTopicIsReportedAndNothingIsShown() {
  QTemporaryDir root;
  const std::filesystem::path folder = root.path().toStdString();
  RecordingMessageBoxes messages;
  HelpLayer help(messages);
  help.set_folders({folder});

  help.ShowContext(1);
  QCOMPARE(messages.boxes.size(), std::size_t{1});
  QCOMPARE(messages.boxes[0].kind, RecordingMessageBoxes::Kind::kError);
  QVERIFY(messages.boxes[0].text.find("curvarium.hlp") != std::string::npos);
  // No window exists until a topic has been shown, so a failed request leaves a null pointer
  // rather than an empty window.
  QVERIFY(help.window() == nullptr);

  // The file appears only after the first request has failed. The later requests must find it, so
  // that failure may not be remembered.
  WriteFile(folder / kHelpFileName, kSmallHelp);
  help.ShowContext(3);
  QCOMPARE(messages.boxes.size(), std::size_t{2});
  QVERIFY(messages.boxes[1].text.find("context 3") != std::string::npos);
  QVERIFY(help.window() == nullptr);

  help.ShowContext(2);
  QCOMPARE(messages.boxes.size(), std::size_t{2});
  QVERIFY(help.window() != nullptr && help.window()->isVisible());
  QVERIFY(help.window()->windowTitle().contains("Box b"));
  QVERIFY(help.window()->toPlainText().contains("Text of b."));
}

void HelpTest::helpButtonAndHelpKeyShowTheirContexts() {
  QTemporaryDir root;
  const std::filesystem::path folder = root.path().toStdString();
  WriteFile(folder / kHelpFileName, kSmallHelp);
  RecordingMessageBoxes messages;
  TForm1 form(messages);
  form.help().set_folders({folder});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));

  form.Button1->click();
  QVERIFY(form.help().window()->toPlainText().contains("First topic."));

  struct Case {
    QWidget* focus;
    const char* shown;
  };
  const Case cases[] = {{form.bbb, "Text of b."},
                        {form.aaa, "First topic."},
                        {form.bbb, "Text of b."},
                        {form.ListBox1, "First topic."}};
  for (const Case& c : cases) {
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    c.focus->setFocus();
    QTest::keyClick(c.focus, Qt::Key_F1);
    QVERIFY2(form.help().window()->toPlainText().contains(c.shown), c.shown);
  }
  QVERIFY(messages.boxes.empty());

  // The help window is the main window's, so an open one does not keep the program running
  // once the main window is closed.
  QCOMPARE(form.help().window()->windowHandle()->transientParent(), form.windowHandle());
}

}  // namespace curvarium

// The macro supplies main() with a QApplication and runs the private slots in turn. The include
// after it brings in the moc code, which a Q_OBJECT class declared in a .cpp file needs to link.
QTEST_MAIN(curvarium::HelpTest)
#include "help_test.moc"
