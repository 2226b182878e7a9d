// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/parameter_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>
#include <string>
#include <string_view>
#include <vector>

#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "document_peer.h"
#include "drawing/colours.h"
#include "generators/driver.h"

namespace curvarium {
namespace {

using Kind = RecordingMessageBoxes::Kind;

// Counts the generations the window runs: each one shows "Working..." once.
class GenerationCounter : public DriverView {
 public:
  explicit GenerationCounter(DriverView& window) : window_(window) {}
  void SetGenerateCaption(std::string_view caption) override {
    if (caption == kWorkingCaption) ++generations;
    window_.SetGenerateCaption(caption);
  }
  void ShowBusyLookNow() override { window_.ShowBusyLookNow(); }
  int generations = 0;

 private:
  DriverView& window_;
};

struct Program {
  Program() {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the main window was not shown");
    state.view = &counter;
  }
  RecordingMessageBoxes messages;
  TForm1 form{messages};
  ProgramState& state = DocumentPeer::State(form.document());
  GenerationCounter counter{form};

  ParameterBox* Box(char letter) {
    switch (letter) {
      case 'a':
        return form.aaa;
      case 'b':
        return form.bbb;
      case 'c':
        return form.ccc;
      case 'd':
        return form.ddd;
      case 'm':
        return form.mmm;
      default:
        return form.nnn;
    }
  }
  void Set(int type, int scheme, const EditTexts& texts) {
    form.ListBox1->SetItemIndex(type);
    form.ListBox2->SetItemIndex(scheme);
    form.aaa->setText(QString::fromStdString(texts.a));
    form.bbb->setText(QString::fromStdString(texts.b));
    form.ccc->setText(QString::fromStdString(texts.c));
    form.ddd->setText(QString::fromStdString(texts.d));
    form.mmm->setText(QString::fromStdString(texts.m));
    form.nnn->setText(QString::fromStdString(texts.n));
  }
};

// What a user gets by pressing "Generate!" on the old texts, then "Clear", typing the new text
// and pressing "Generate!" again.
std::vector<Colour> ClearThenGenerate(int type, int scheme, const EditTexts& before, char letter,
                                      const std::string& typed) {
  Program program;
  program.Set(type, scheme, before);
  program.form.Button3->click();
  program.form.Button7->click();
  program.Box(letter)->setText(QString::fromStdString(typed));
  program.form.Button3->click();
  return program.state.surface.pixels();
}

std::vector<Colour> Generated(int type, int scheme, const EditTexts& texts) {
  Program program;
  program.Set(type, scheme, texts);
  program.form.Button3->click();
  return program.state.surface.pixels();
}

void SendWheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers) {
  const QPointF at = widget->rect().center();
  QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
}

// Hopalong with few points, so that every case draws quickly.
const EditTexts kHopalongTexts = {"0.5", "6", "1.95", "1", "4", "3000"};

}  // namespace

class ParameterBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void nudgingMovesTheNumberAndRedrawsAsClearThenGenerate();
  void heldKeysDrawOnlyTheLatestText();
  void wheelNudgesByNotches();
  void nudgeToARefusedTextWarnsLikeGenerate();
  void enterInABoxPressesGenerate();
  void programFilledBoxesShowTheStartOfTheirText();
};

void ParameterBoxTest::nudgingMovesTheNumberAndRedrawsAsClearThenGenerate() {
  struct Case {
    char box;
    const char* text;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* nudged;  // nullptr: the text is left alone and nothing is drawn
  };
  const Case cases[] = {
      {'c', "1.95", Qt::Key_Up, Qt::NoModifier, "1.96"},
      {'c', "1.95", Qt::Key_Down, Qt::ShiftModifier, "1.85"},
      {'a', "-0.5", Qt::Key_Up, Qt::NoModifier, "-0.4"},
      {'a', "-0.5", Qt::Key_Up, Qt::ShiftModifier, "0.5"},
      {'n', "2000", Qt::Key_Up, Qt::NoModifier, "2001"},
      {'n', "2000", Qt::Key_Down, Qt::ShiftModifier, "1990"},
      {'a', "1e3", Qt::Key_Up, Qt::NoModifier, "2e3"},
      {'n', "$7D0", Qt::Key_Up, Qt::NoModifier, "$7D1"},
      {'n', "$7D0", Qt::Key_Down, Qt::KeypadModifier, "$7CF"},
      {'a', "abc", Qt::Key_Up, Qt::NoModifier, nullptr},
      {'b', "6 ", Qt::Key_Down, Qt::NoModifier, nullptr},
  };
  for (const Case& c : cases) {
    const QString name = QString("%1 \"%2\"").arg(c.box).arg(c.text);
    Program program;
    EditTexts before = kHopalongTexts;
    program.Set(kHopalong, 0, before);
    program.Box(c.box)->setText(c.text);
    before = program.form.Texts();
    program.form.Button3->click();
    const std::vector<Colour> first = program.state.surface.pixels();
    const int generations = program.counter.generations;

    program.Box(c.box)->setFocus();
    QTest::keyClick(program.Box(c.box), c.key, c.modifiers);
    QCoreApplication::processEvents();

    if (c.nudged == nullptr) {
      QCOMPARE(program.Box(c.box)->text(), QString(c.text));
      QVERIFY2(program.state.surface.pixels() == first, qPrintable(name));
      QCOMPARE(program.counter.generations, generations);
      continue;
    }
    QCOMPARE(program.Box(c.box)->text(), QString(c.nudged));
    QCOMPARE(program.counter.generations, generations + 1);
    QVERIFY2(program.messages.boxes.empty(), qPrintable(name));
    QVERIFY2(
        program.state.surface.pixels() == ClearThenGenerate(kHopalong, 0, before, c.box, c.nudged),
        qPrintable(name));
  }
}

// A key held down while a picture is drawn queues its repeats; they all change the text, and
// one picture of the last text follows.
void ParameterBoxTest::heldKeysDrawOnlyTheLatestText() {
  Program program;
  // As the recommended sets fill the boxes; b takes whole numbers only, so it moves by ones.
  const EditTexts corners = {" 13.00", " 12.00", "  2.00", " 21.00", "  0.000001", "13"};
  program.Set(kCorners, 1, corners);
  program.form.bbb->setFocus();
  for (int i = 0; i < 30; ++i) {
    QCoreApplication::postEvent(
        program.form.bbb,
        new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), /*autorep=*/i > 0));
  }
  QTRY_COMPARE(program.form.bbb->text(), QString(" 42.00"));
  QCoreApplication::processEvents();
  QCOMPARE(program.counter.generations, 1);
  QVERIFY(program.state.surface.pixels() == ClearThenGenerate(kCorners, 1, corners, 'b', " 42.00"));

  // The next nudge after the picture is drawn at once again.
  QTest::keyClick(program.form.bbb, Qt::Key_Down);
  QCoreApplication::processEvents();
  QCOMPARE(program.form.bbb->text(), QString(" 41.00"));
  QCOMPARE(program.counter.generations, 2);
}

void ParameterBoxTest::wheelNudgesByNotches() {
  Program program;
  program.Set(kHopalong, 0, kHopalongTexts);
  SendWheel(program.form.ccc, 120, Qt::NoModifier);
  QCOMPARE(program.form.ccc->text(), QString("1.96"));
  SendWheel(program.form.ccc, -240, Qt::ShiftModifier);
  QCOMPARE(program.form.ccc->text(), QString("1.76"));
  // Half notches of a fine wheel add up to one.
  SendWheel(program.form.ccc, 60, Qt::NoModifier);
  QCOMPARE(program.form.ccc->text(), QString("1.76"));
  SendWheel(program.form.ccc, 60, Qt::NoModifier);
  QCOMPARE(program.form.ccc->text(), QString("1.77"));
  QCoreApplication::processEvents();
  QCOMPARE(program.counter.generations, 1);
  QVERIFY(program.state.surface.pixels() ==
          ClearThenGenerate(kHopalong, 0, kHopalongTexts, 'c', "1.77"));
}

// Moving N of a Koch snowflake from 8 to 9: the area is cleared and the warning of the reading
// appears, as "Clear" and "Generate!" with a typed 9 would give.
void ParameterBoxTest::nudgeToARefusedTextWarnsLikeGenerate() {
  const EditTexts koch = {"5", "1", "0.55", "1", "1", "8"};
  Program program;
  program.Set(kKochSnowflake, 6, koch);
  program.form.Button3->click();
  program.form.nnn->setFocus();
  QTest::keyClick(program.form.nnn, Qt::Key_Up);
  QCoreApplication::processEvents();
  QCOMPARE(program.form.nnn->text(), QString("9"));
  QVERIFY((program.messages.boxes ==
           std::vector<RecordingMessageBoxes::Box>{
               {Kind::kWarning,
                "Error in parameter \"N\" at position: 0\r\"N\" must be integer from 1 to 8\r\r"
                "Please be sure and try again..."}}));
  QVERIFY(program.state.surface.pixels() == ClearThenGenerate(kKochSnowflake, 6, koch, 'n', "9"));
}

void ParameterBoxTest::enterInABoxPressesGenerate() {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    const EditTexts koch = {"5", "1", "0.55", "1", "1", "3"};
    Program program;
    program.Set(kKochSnowflake, 6, koch);
    QSignalSpy pressed(program.form.Button3, &QPushButton::clicked);
    program.form.ccc->setFocus();
    QTest::keyClick(program.form.ccc, key);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(program.counter.generations, 1);
    QCOMPARE(program.state.params.PictureType, kKochSnowflake);
    QVERIFY(program.state.surface.pixels() == Generated(kKochSnowflake, 6, koch));
  }
}

void ParameterBoxTest::programFilledBoxesShowTheStartOfTheirText() {
  Program program;
  // Hopalong row 2 holds M = 300, written "300.000000", wider than the box.
  for (int press = 0; press < 6 && program.form.mmm->text() != QString("300.000000"); ++press) {
    program.form.Button4->click();
  }
  QCOMPARE(program.form.mmm->text(), QString("300.000000"));
  // A box works out how far its text is scrolled when it is painted.
  program.form.grab();
  for (ParameterBox* box :
       {program.form.aaa, program.form.bbb, program.form.ccc, program.form.mmm, program.form.nnn}) {
    // The first character sits at the left edge of the box.
    const QPoint left_edge(box->contentsRect().left() + 3, box->height() / 2);
    QCOMPARE(box->cursorPositionAt(left_edge), 0);
  }
  QVERIFY(program.form.mmm->fontMetrics().horizontalAdvance(program.form.mmm->text()) >
          program.form.mmm->contentsRect().width());
}

}  // namespace curvarium

QTEST_MAIN(curvarium::ParameterBoxTest)
#include "parameter_box_test.moc"
