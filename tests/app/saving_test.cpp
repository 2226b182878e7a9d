// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "document_peer.h"
#include "drawing/colours.h"
#include "files/picture_file.h"

namespace curvarium {
namespace {

using Kind = RecordingMessageBoxes::Kind;
using Boxes = std::vector<RecordingMessageBoxes::Box>;

// A fresh program whose working directory is an empty temporary folder for its whole life.
struct Program {
  Program() : previous(QDir::currentPath()) { QDir::setCurrent(folder.path()); }
  ~Program() { QDir::setCurrent(previous); }

  QTemporaryDir folder;
  QString previous;
  RecordingMessageBoxes messages;
  TForm1 form{messages};
  ProgramState& state = DocumentPeer::State(form.document());
};

bool Show(TForm1& form) {
  form.show();
  return QTest::qWaitForWindowExposed(&form);
}

QByteArray Contents(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

QStringList Everything() {
  return QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QStringList Pictures() {
  return QDir().entryList({"pic*.bmp"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// The first place where a saved picture differs from the area as shown, or "" when none does.
QString DifferenceFromArea(const QString& name, const ProgramState& state) {
  const QImage picture(name);
  if (picture.size() != QSize(401, 401)) return name + " is not 401 x 401";
  for (int x = 0; x <= 400; ++x) {
    for (int y = 0; y <= 400; ++y) {
      if ((picture.pixel(x, y) & 0xFFFFFFu) != ToRgb(state.area.ShownPixel(x, y))) {
        return QString("%1 differs at %2, %3").arg(name).arg(x).arg(y);
      }
    }
  }
  return "";
}

// The Koch snowflake rows of the built-in table: what the boxes show and the log line that a
// generation from those boxes followed by a save writes.
struct KochRow {
  int row;
  EditTexts texts;
  QByteArray line;
};
const KochRow kKochRows[] = {
    {32,
     {"  7.00", "  1.00", "  0.60", "  1.00", "  1.000000", "8"},
     "(7,  7.000000,  1.000000,  0.600000,  1.000000,  1.000000,       8,6),\r\n"},
    {33,
     {"  3.00", "  1.00", "  0.60", "  1.00", "  1.000000", "8"},
     "(7,  3.000000,  1.000000,  0.600000,  1.000000,  1.000000,       8,6),\r\n"},
    {34,
     {"  5.00", "  1.00", "  0.60", "  1.00", "  1.000000", "8"},
     "(7,  5.000000,  1.000000,  0.600000,  1.000000,  1.000000,       8,6),\r\n"},
    {35,
     {"  7.00", "  1.00", "  0.60", "  1.00", "  1.000000", "5"},
     "(7,  7.000000,  1.000000,  0.600000,  1.000000,  1.000000,       5,6),\r\n"},
    {36,
     {"  3.00", "  1.00", "  0.50", "  1.00", "  1.000000", "5"},
     "(7,  3.000000,  1.000000,  0.500000,  1.000000,  1.000000,       5,6),\r\n"},
};

bool SameTexts(const EditTexts& a, const EditTexts& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.m == b.m && a.n == b.n;
}

// Selects a picture type the way a user does, so that the panel follows it.
void ChooseType(TForm1& form, int type) {
  const QPoint item = form.ListBox1->visualItemRect(form.ListBox1->item(type)).center();
  QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {}, item);
}

// Which widgets of the panel are visible and enabled, in one comparable value.
std::vector<bool> PanelLook(const TForm1& form) {
  std::vector<bool> look;
  const QWidget* widgets[] = {form.aaa, form.bbb, form.ccc,    form.ddd,
                              form.mmm, form.nnn, form.Label7, form.Label8};
  for (const QWidget* widget : widgets) {
    look.push_back(widget->isHidden());
    look.push_back(widget->isEnabled());
  }
  return look;
}

}  // namespace

class SavingTest : public QObject {
  Q_OBJECT

 private slots:
  void recommendedKochRowIsGeneratedAndSavedTwice();
  void logFailureShowsTheErrorAndWritesNoPicture();
  void pictureFailureKeepsTheLogLineAndShowsNoConfirmation();
};

void SavingTest::recommendedKochRowIsGeneratedAndSavedTwice() {
  Program program;
  QVERIFY(program.folder.isValid());
  TForm1& form = program.form;
  ProgramState& state = program.state;
  QVERIFY(Show(form));
  // Something on screen that a stray repaint or clear would lose.
  state.area.PlotPoint(200, 200, kRed);
  ChooseType(form, kKochSnowflake);
  QCOMPARE(form.ListBox1->ItemIndex(), kKochSnowflake);
  const std::vector<Colour> shown = state.surface.pixels();
  const std::vector<bool> panel = PanelLook(form);

  form.Button4->click();
  QVERIFY(program.messages.boxes.empty());
  // The press only fills in the boxes and the colour: nothing drawn, written or re-arranged.
  QVERIFY(state.surface.pixels() == shown);
  QCOMPARE(form.ListBox1->ItemIndex(), kKochSnowflake);
  QVERIFY(PanelLook(form) == panel);
  QCOMPARE(Everything(), QStringList());
  const KochRow* chosen = nullptr;
  for (const KochRow& row : kKochRows) {
    if (SameTexts(form.Texts(), row.texts)) chosen = &row;
  }
  QVERIFY2(chosen != nullptr,
           qPrintable(form.aaa->text() + "|" + form.ccc->text() + "|" + form.nnn->text()));
  // The row shown is the row counted, and no other.
  for (int row = 1; row <= 38; ++row) {
    QCOMPARE(state.UsageCounts[static_cast<std::size_t>(row - 1)], row == chosen->row ? 1 : 0);
  }
  QCOMPARE(form.ListBox2->ItemIndex(), 6);
  QCOMPARE(form.ListBox2->currentItem()->text(), QString("Blue"));

  form.Button3->click();
  QVERIFY(program.messages.boxes.empty());
  QCOMPARE(state.params.ColorScheme, 6);
  int blue = 0;
  for (int x = 0; x <= 400; ++x) {
    for (int y = 0; y <= 400; ++y) blue += state.area.ShownPixel(x, y) == kBlue;
  }
  QVERIFY(blue > 100);

  form.Button6->click();
  QCOMPARE(program.messages.boxes, (Boxes{{Kind::kInformation, "File pic001.bmp was saved!"}}));
  QCOMPARE(Contents("examples.txt"), chosen->line);
  QCOMPARE(Pictures(), QStringList{"pic001.bmp"});
  QCOMPARE(DifferenceFromArea("pic001.bmp", state), QString());

  // Saving again without generating: the same line again, the same picture under the next name.
  form.Button6->click();
  QCOMPARE(program.messages.boxes.back(),
           (RecordingMessageBoxes::Box{Kind::kInformation, "File pic002.bmp was saved!"}));
  QCOMPARE(program.messages.boxes.size(), std::size_t{2});
  QCOMPARE(Contents("examples.txt"), chosen->line + chosen->line);
  QCOMPARE(Pictures(), (QStringList{"pic001.bmp", "pic002.bmp"}));
  QCOMPARE(Contents("pic002.bmp"), Contents("pic001.bmp"));
}

void SavingTest::logFailureShowsTheErrorAndWritesNoPicture() {
  Program program;
  TForm1& form = program.form;
  QVERIFY(Show(form));
  QVERIFY(QDir().mkdir("examples.txt"));

  form.Button6->click();
  QCOMPARE(program.messages.boxes, (Boxes{{Kind::kError, "File access denied"}}));
  QCOMPARE(Pictures(), QStringList());
  QCOMPARE(Everything(), QStringList{"examples.txt"});
  // The window goes on: once the log can be written, the next press saves.
  QVERIFY(QDir().rmdir("examples.txt"));
  form.Button6->click();
  QCOMPARE(program.messages.boxes.back(),
           (RecordingMessageBoxes::Box{Kind::kInformation, "File pic001.bmp was saved!"}));
  QCOMPARE(
      Contents("examples.txt"),
      QByteArray("(0,  0.000000,  0.000000,  0.000000,  0.000000,  0.000000,       0,0),\r\n"));
}

void SavingTest::pictureFailureKeepsTheLogLineAndShowsNoConfirmation() {
  Program program;
  TForm1& form = program.form;
  QVERIFY(Show(form));
  // Every picture name is taken, so the picture cannot be written; none is replaced.
  for (int number = 1; number <= kLastPictureNumber; ++number) {
    QFile file(QString::fromStdString(PictureFileName(number)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep");
  }

  form.Button6->click();
  QCOMPARE(program.messages.boxes, (Boxes{{Kind::kError, kNoFreePictureNameText}}));
  QCOMPARE(
      Contents("examples.txt"),
      QByteArray("(0,  0.000000,  0.000000,  0.000000,  0.000000,  0.000000,       0,0),\r\n"));
  QCOMPARE(Contents("pic999.bmp"), QByteArray("keep"));
  QCOMPARE(Pictures().size(), qsizetype{kLastPictureNumber});
}

}  // namespace curvarium

QTEST_MAIN(curvarium::SavingTest)
#include "saving_test.moc"
