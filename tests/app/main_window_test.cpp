// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/list_box.h"
#include "app/message_boxes.h"
#include "document_peer.h"
#include "drawing/colours.h"
#include "generators/driver.h"
#include "generators/recorded_generation.h"

namespace curvarium {
namespace {

using Kind = RecordingMessageBoxes::Kind;

// A fresh program: its state, its message boxes answered by recording, its main window.
struct Program {
  RecordingMessageBoxes messages;
  TForm1 form{messages};
  ProgramState& state = DocumentPeer::State(form.document());
};

// A pixel of each indicator rosette, and a pixel of the area's frame.
constexpr int kIndicatorX = 448;
// The second rosette is read 172 pixels further right on the same row, at x = 620.
constexpr int kIndicatorY = 391;

// Waits in the event loop until the window system exposes the window, and returns false if that
// takes too long. Callers wrap it in QVERIFY, because what they check next rests on the first
// paint having happened.
bool Show(TForm1& form) {
  form.show();
  return QTest::qWaitForWindowExposed(&form);
}

// What the window system does when a minimised window comes back: it asks for the contents.
void MinimiseAndRestore(TForm1& form) {
  // The callers check the result straight after this helper, with no wait of their own, so the
  // repaint has to happen within these two calls.
  form.setWindowState(Qt::WindowMinimized);
  form.setWindowState(Qt::WindowNoState);
}

// Fills all six boxes from code, hidden ones too, because the reading also covers boxes that the
// panel does not show. Braced lists at the call sites give the texts in the order a, b, c, d, M,
// N.
void SetTexts(TForm1& form, const EditTexts& texts) {
  form.aaa->setText(QString::fromStdString(texts.a));
  form.bbb->setText(QString::fromStdString(texts.b));
  form.ccc->setText(QString::fromStdString(texts.c));
  form.ddd->setText(QString::fromStdString(texts.d));
  form.mmm->setText(QString::fromStdString(texts.m));
  form.nnn->setText(QString::fromStdString(texts.n));
}

// Copies what the screen surface shows in the 401 by 401 area, column by column, so pixel (x, y)
// lands at x * 401 + y. AreaPixels() is indexed the same way, which is what lets the tests compare
// the two vectors directly. Swapping the loops would break those comparisons.
std::vector<Colour> ShownArea(const ProgramState& state) {
  std::vector<Colour> shown;
  for (int x = 0; x <= 400; ++x) {
    for (int y = 0; y <= 400; ++y) shown.push_back(state.area.ShownPixel(x, y));
  }
  return shown;
}

// The panel as a user sees it: per label and box pair "S" shown, "H" hidden, "X" hidden and
// disabled; then the M label ("M" for "M=", "A" for the greyed autoscale caption).
std::string PanelLook(const TForm1& form) {
  // Yields one letter for a label and its box, or "?" when the two disagree or a shown box is
  // disabled, so an inconsistent panel can match no expected row. It asks isHidden() rather than
  // isVisible(), since the latter is false for every child while the window itself is not shown.
  auto pair = [](const QWidget* label, const QWidget* box) -> std::string {
    const bool shown = !box->isHidden();
    const bool enabled = box->isEnabled();
    if (label != nullptr &&
        (label->isHidden() != box->isHidden() || label->isEnabled() != box->isEnabled())) {
      return "?";
    }
    if (shown) return enabled ? "S" : "?";
    return enabled ? "H" : "X";
  };
  // Starts from "?" so that an unknown caption, or a known one in the wrong enabled state, fails
  // the comparison. The hidden test comes last and overrides a caption that matched.
  std::string m_label = "?";
  if (form.Label8->text() == "M=" && form.Label8->isEnabled()) m_label = "M";
  if (form.Label8->text() == "      autoscale" && !form.Label8->isEnabled()) m_label = "A";
  if (form.Label8->isHidden()) m_label = "?";
  // Seven letters: a, b, c, d, the M label, the M box, N. "SSSHMSS" thus means that only the d
  // pair is hidden. The M box gets no label here because its label has a letter of its own.
  return pair(form.Label4, form.aaa) + pair(form.Label5, form.bbb) + pair(form.Label6, form.ccc) +
         pair(form.Label7, form.ddd) + m_label + pair(nullptr, form.mmm) +
         pair(form.Label9, form.nnn);
}

// Records, at every paint of a widget, its caption and the colour of the indicator.
class PaintRecorder : public QObject {
 public:
  // Recording starts with construction, so a test creates the recorder after the window is shown
  // to keep earlier paints out of the list. The button and the state are only borrowed and must
  // outlive it.
  PaintRecorder(QPushButton* button, const ProgramState& state) : button_(button), state_(state) {
    button->installEventFilter(this);
  }
  struct Look {
    QString caption;
    Colour indicator;
    bool operator==(const Look&) const = default;
  };
  std::vector<Look> looks;

 protected:
  // A filter runs before the button handles its paint, so the entry holds the caption about to be
  // drawn together with the indicator colour on the surface at that moment.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == button_ && event->type() == QEvent::Paint) {
      looks.push_back({button_->text(), state_.surface.GetPixel(kIndicatorX, kIndicatorY)});
    }
    // False passes the event on to the button; returning true would swallow the paint.
    return false;
  }

 private:
  QPushButton* button_;
  const ProgramState& state_;
};

}  // namespace

// Qt Test runs each private slot as a test of its own. Every one builds its own Program, and so
// none depends on what an earlier test left behind.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsSitWhereTheFormPlacesThem();
  void tabOrderFollowsTheForm();
  void firstPaintLeavesTheAreaWhiteLaterPaintsRestoreTheStore();
  void clearedPictureComesBackOnRepaint();
  void generationsPileUpInTheRecordUntilClear();
  void repaintsKeepTheUsersSelections();
  void panelFollowsTheSelectedType();
  void mouseSelectsATypeButCannotClearTheSelection();
  void readingOutcomesReachTheRightBox();
  void generateShowsTheBusyLookBeforeDrawing();
  void errorInsideAGeneratorKeepsTheBusyLookUntilTheNextPress();
  void typeOutsideTheListDrawsNothingAndEndsIdle();
  void surfaceIsShownPixelForPixel();
};

// The window is never shown here: position, size, fonts and captions must already be right after
// construction.
void MainWindowTest::controlsSitWhereTheFormPlacesThem() {
  Program program;
  TForm1& form = program.form;
  QCOMPARE(form.windowTitle(), QString("Curvarium"));
  QCOMPARE(form.size(), QSize(640, 420));
  QCOMPARE(form.pos(), QPoint(85, 73));

  struct Control {
    QWidget* widget;
    QRect place;
    QString caption;
    int font;
  };
  const Control controls[] = {
      {form.Button1, {424, 8, 121, 25}, "Help", 16},
      {form.Button2, {552, 8, 73, 25}, "About", 16},
      {form.Button3, {456, 376, 89, 33}, "Generate!", 16},
      {form.Button4, {424, 344, 201, 25}, "Get Random Recommended Parameters", 11},
      {form.ListBox1, {424, 88, 121, 121}, "", 13},
      {form.ListBox2, {552, 88, 73, 121}, "", 13},
      {form.Button6, {552, 40, 73, 25}, "Save", 16},
      {form.aaa, {448, 240, 73, 28}, "1.0", 16},
      {form.bbb, {448, 272, 73, 28}, "1.0", 16},
      {form.ccc, {552, 240, 73, 28}, "1.0", 16},
      {form.ddd, {552, 272, 73, 28}, "1.0", 16},
      {form.mmm, {448, 304, 73, 28}, "1.0", 16},
      {form.nnn, {552, 304, 73, 28}, "2000", 16},
      {form.Button7, {544, 376, 49, 33}, "Clear", 16},
      {form.Label1, {432, 216, 181, 20}, "Set your own parameters:", 16},
      {form.Label2, {432, 68, 79, 16}, "Choose type:", 13},
      {form.Label3, {544, 68, 83, 16}, "Choose color:", 13},
      {form.Label4, {424, 240, 18, 20}, "a=", 16},
      {form.Label5, {424, 272, 18, 20}, "b=", 16},
      {form.Label6, {528, 240, 17, 20}, "c=", 16},
      {form.Label7, {528, 272, 18, 20}, "d=", 16},
      {form.Label8, {424, 304, 22, 20}, "M=", 16},
      {form.Label9, {528, 304, 20, 20}, "N=", 16},
  };
  // Each row is checked against the live widget for place, font size and caption, and then for
  // whether the caption fits into the width.
  for (const Control& control : controls) {
    // A label may grow to the right to show its whole caption.
    QRect place = control.place;
    // Only labels may be wider than the table says. Buttons, boxes and lists must match their
    // rectangle exactly.
    if (qobject_cast<QLabel*>(control.widget)) {
      place.setWidth(std::max(place.width(), control.widget->sizeHint().width()));
    }
    QCOMPARE(control.widget->geometry(), place);
    QCOMPARE(control.widget->font().pixelSize(), control.font);
    QString caption;
    // At most one of the three casts succeeds for a control. The list boxes match none, so their
    // caption stays empty, as their rows expect.
    if (auto* button = qobject_cast<QPushButton*>(control.widget)) caption = button->text();
    if (auto* label = qobject_cast<QLabel*>(control.widget)) caption = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control.widget)) caption = edit->text();
    QCOMPARE(caption, control.caption);
    // No caption is cut.
    QVERIFY2(control.widget->fontMetrics().horizontalAdvance(caption) <= place.width(),
             qPrintable(caption + " " +
                        QString::number(control.widget->fontMetrics().horizontalAdvance(caption))));
  }

  const QStringList types = {"Hopalong",  "CircleSquare",   "Mandelbrot",
                             "Graphtals", "Epicycloid",     "Hypocycloid",
                             "Corners",   "Koch snowflake", "Dragon curve"};
  const QStringList schemes = {"Groups", "In order", "Random", "Black", "Red", "Green", "Blue"};
  for (auto [list, items] : {std::pair{form.ListBox1, types}, std::pair{form.ListBox2, schemes}}) {
    QCOMPARE(list->count(), items.size());
    for (int i = 0; i < list->count(); ++i) {
      QCOMPARE(list->item(i)->text(), items[i]);
      QVERIFY(list->fontMetrics().horizontalAdvance(items[i]) < list->width());
    }
    // Compares the tops of two neighbouring items, so it pins the row pitch of 16 pixels whatever
    // offset the first row has.
    QCOMPARE(list->visualItemRect(list->item(1)).top() - list->visualItemRect(list->item(0)).top(),
             16);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }
}

void MainWindowTest::tabOrderFollowsTheForm() {
  Program program;
  TForm1& form = program.form;
  QVERIFY(Show(form));
  // Keyboard focus exists only in the active window. Without this wait focusWidget() could be null
  // when the first key is sent.
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  form.Button1->setFocus();
  // The d box is hidden for Hopalong, so the tab key passes over it.
  const std::vector<QWidget*> order = {form.Button2,  form.Button3, form.Button4, form.ListBox1,
                                       form.ListBox2, form.Button6, form.aaa,     form.bbb,
                                       form.ccc,      form.mmm,     form.nnn,     form.Button7,
                                       form.Button1};
  // Each key goes to whichever widget holds the focus now, so every control in the chain must pass
  // Tab on. The last step wraps from Clear round to Button1, where the walk began.
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
}

void MainWindowTest::firstPaintLeavesTheAreaWhiteLaterPaintsRestoreTheStore() {
  Program program;
  TForm1& form = program.form;
  ProgramState& state = program.state;
  // Before the first paint: nothing selected, every label and box there.
  QCOMPARE(form.ListBox1->ItemIndex(), -1);
  QCOMPARE(form.ListBox2->ItemIndex(), -1);
  QCOMPARE(PanelLook(form), std::string("SSSSMSS"));
  // Selecting Hopalong by its handler would enable the a box again; the first paint must not.
  form.aaa->setEnabled(false);
  // Puts blue into the store alone, at index 5 * 401 + 7 = 2012, which is area pixel (5, 7). The
  // shown pixel turns blue only if a paint copies the store to the screen.
  state.area.AreaPixels()[5 * 401 + 7] = kBlue;

  QVERIFY(Show(form));
  QCOMPARE(form.ListBox1->ItemIndex(), 0);
  QCOMPARE(form.ListBox2->ItemIndex(), 0);
  QVERIFY(form.Label7->isHidden() && form.ddd->isHidden());
  QVERIFY(!form.aaa->isEnabled());
  QCOMPARE(state.area.ShownPixel(5, 7), kWhite);
  // The first paint has used up its exemption, so the next paint will restore the store.
  QVERIFY(!state.area.SkipRestoreOnce());
  // The area starts at surface pixel (10, 10) and ends at (410, 410), so 9 and 411 lie on the
  // frame just outside its two opposite corners.
  QCOMPARE(state.surface.GetPixel(9, 9), kGrey);
  QCOMPARE(state.surface.GetPixel(411, 411), kGrey);
  QCOMPARE(state.surface.GetPixel(kIndicatorX, kIndicatorY), kGreen);
  QCOMPARE(state.surface.GetPixel(kIndicatorX + 172, kIndicatorY), kGreen);

  MinimiseAndRestore(form);
  QCOMPARE(state.area.ShownPixel(5, 7), kBlue);

  // An expose after the window was hidden repaints the same way.
  form.Button7->click();
  // Clear whitens only what is shown. The blue pixel is still in the store, and the expose below
  // brings it back.
  QCOMPARE(state.area.ShownPixel(5, 7), kWhite);
  form.hide();
  // Waits until the window system has really withdrawn the window; otherwise Show could return on
  // the old exposure without a new paint.
  QTRY_VERIFY(!form.windowHandle()->isExposed());
  QVERIFY(Show(form));
  QCOMPARE(state.area.ShownPixel(5, 7), kBlue);
}

void MainWindowTest::clearedPictureComesBackOnRepaint() {
  Program program;
  TForm1& form = program.form;
  ProgramState& state = program.state;
  QVERIFY(Show(form));
  form.ListBox1->SetItemIndex(kKochSnowflake);
  SetTexts(form, {"5", "1", "0.55", "1", "1", "2"});
  form.Button3->click();
  QVERIFY(program.messages.boxes.empty());
  const std::vector<Colour> picture = ShownArea(state);
  // The area has 401 * 401 = 160801 pixels. Fewer than 160701 white ones means more than 100 were
  // drawn, so the comparisons below are not made on an empty picture.
  QVERIFY(std::count(picture.begin(), picture.end(), kWhite) < 401 * 401 - 100);

  form.Button7->click();
  const std::vector<Colour> cleared = ShownArea(state);
  QCOMPARE(std::count(cleared.begin(), cleared.end(), kWhite), 401 * 401);
  // The store must still differ from the white screen, or there would be nothing for the repaint
  // to bring back.
  QCOMPARE(state.area.AreaPixels() == cleared, false);

  MinimiseAndRestore(form);
  QVERIFY(ShownArea(state) == picture);
}

void MainWindowTest::generationsPileUpInTheRecordUntilClear() {
  Program program;
  TForm1& form = program.form;
  ProgramState& state = program.state;
  QVERIFY(Show(form));
  form.ListBox1->SetItemIndex(kCorners);
  form.ListBox2->SetItemIndex(kSchemeInOrder);
  // The record has to keep the texts as typed, so this set has a leading blank, a c that is no
  // number, an empty d and an N written with a dollar sign. Corners accepts them all: the single
  // message counted below belongs to the refused third press.
  SetTexts(form, {" 13", "12", "x", "", "1.0", "$D"});
  form.Button3->click();
  form.ListBox1->SetItemIndex(kGraphtals);
  form.ListBox2->SetItemIndex(kSchemeRandom);
  form.aaa->setText("2");
  form.nnn->setText("5000");
  form.Button3->click();
  // A refused press adds nothing.
  form.nnn->setText("5");
  form.Button3->click();
  QCOMPARE(program.messages.boxes.size(), std::size_t{1});

  const std::vector<GenerationRecord>& pile = state.pile.generations;
  QCOMPARE(pile.size(), std::size_t{2});
  QCOMPARE(pile[0].picture_type, kCorners);
  QCOMPARE(pile[0].color_scheme, kSchemeInOrder);
  QVERIFY((pile[0].texts == EditTexts{" 13", "12", "x", "", "1.0", "$D"}));
  // This generation recorded no reseed, while the Graphtals one with the random scheme below
  // recorded exactly one.
  QVERIFY(pile[0].reseeds.empty());
  QCOMPARE(pile[1].picture_type, kGraphtals);
  QCOMPARE(pile[1].texts.a, std::string("2"));
  QCOMPARE(pile[1].reseeds.size(), std::size_t{1});
  // Only the start of the line is compared, up to the first text of the second generation; the
  // rest is not pinned here.
  QVERIFY(
      WriteRecordLine(state.pile)
          .starts_with(
              "curvarium-record/1 type=corners scheme=inorder a=\" 13\" b=\"12\" c=\"x\" d=\"\" "
              "M=\"1.0\" N=\"$D\" start-seed=0 pen=400,401 ; type=graphtals scheme=random "
              "a=\"2\""));

  // The record draws the window's picture again.
  ProgramState replay;
  // The replay needs the window's starting state first, and then the generations in the order they
  // were made, since each draws over the picture left by the one before. It must run before Clear,
  // because pile refers to the live list that Clear empties.
  StartLikeTheWindow(replay);
  for (const GenerationRecord& generation : pile) ReplayGeneration(replay, generation);
  QVERIFY(ShownArea(replay) == ShownArea(state));

  // A copy, because the press of Clear on the next line empties the original.
  const PictureRecord both = state.pile;
  form.Button7->click();
  QVERIFY(state.pile.generations.empty());
  // A repaint brings the picture back, and with it its record.
  MinimiseAndRestore(form);
  QVERIFY(state.pile == both);
}

void MainWindowTest::repaintsKeepTheUsersSelections() {
  Program program;
  TForm1& form = program.form;
  QVERIFY(Show(form));
  // The first paint selected row 0, so four presses lead to row 4, Epicycloid. End then takes the
  // colour list to row 6, the last of its seven. Both differ from the rows the first paint picks,
  // so a repaint that selected again would show.
  for (int i = 0; i < 4; ++i) QTest::keyClick(form.ListBox1, Qt::Key_Down);
  QTest::keyClick(form.ListBox2, Qt::Key_End);
  QCOMPARE(form.ListBox1->ItemIndex(), kEpicycloid);
  QCOMPARE(form.ListBox2->ItemIndex(), 6);
  const std::string epicycloid = PanelLook(form);

  MinimiseAndRestore(form);
  QCOMPARE(form.ListBox1->ItemIndex(), kEpicycloid);
  QCOMPARE(form.ListBox2->ItemIndex(), 6);
  QCOMPARE(PanelLook(form), epicycloid);
}

void MainWindowTest::panelFollowsTheSelectedType() {
  Program program;
  TForm1& form = program.form;
  QVERIFY(Show(form));
  // One row per type in list order, in the letters of PanelLook. "SXXXAXS" for Graphtals reads: a
  // shown, b, c and d hidden and disabled, the autoscale caption, the M box hidden and disabled, N
  // shown.
  const std::string expected[kPictureTypeCount] = {
      "SSSHMSS",  // Hopalong
      "HHHHMSH",  // CircleSquare
      "HHHHAHS",  // Mandelbrot
      "SXXXAXS",  // Graphtals
      "SSSSAHS",  // Epicycloid
      "SSSSAHS",  // Hypocycloid
      "SSHHAHS",  // Corners
      "SXSXAXS",  // Koch snowflake
      "HHHHAHS",  // Dragon curve
  };
  QCOMPARE(PanelLook(form), expected[0]);
  // Down through every type and up again, so each row is reached from two neighbours.
  for (int type = 1; type < kPictureTypeCount; ++type) {
    QTest::keyClick(form.ListBox1, Qt::Key_Down);
    QCOMPARE(form.ListBox1->ItemIndex(), type);
    QCOMPARE(PanelLook(form), expected[type]);
  }
  // The walk down ended on the last row, 8, so the first Up lands on row 7, which is
  // kPictureTypeCount - 2.
  for (int type = kPictureTypeCount - 2; type >= 0; --type) {
    QTest::keyClick(form.ListBox1, Qt::Key_Up);
    QCOMPARE(PanelLook(form), expected[type]);
  }
  // The autoscale caption stands to the right of the label's place, where the M box would be.
  QTest::keyClick(form.ListBox1, Qt::Key_End);
  QVERIFY(form.Label8->geometry().right() > form.mmm->geometry().left());
  // Changing the colour list runs nothing; selecting a type from code runs nothing.
  QTest::keyClick(form.ListBox2, Qt::Key_Down);
  form.ListBox1->SetItemIndex(kHopalong);
  // The list now stands on Hopalong, yet the panel still has the Dragon curve look, because
  // SetItemIndex does not run the selection handler.
  QCOMPARE(PanelLook(form), expected[kDragonCurve]);
  // The texts stay in their boxes whatever is shown.
  QCOMPARE(form.ddd->text(), QString("1.0"));
}

void MainWindowTest::mouseSelectsATypeButCannotClearTheSelection() {
  Program program;
  TForm1& form = program.form;
  QVERIFY(Show(form));
  const QPoint mandelbrot = form.ListBox1->visualItemRect(form.ListBox1->item(2)).center();
  // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to the
  // list widget.
  QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {}, mandelbrot);
  QCOMPARE(form.ListBox1->ItemIndex(), kMandelbrot);
  QCOMPARE(PanelLook(form), std::string("HHHHAHS"));
  // In an ordinary single-selection Qt list, Ctrl with a click or with Space deselects the current
  // item. Here the row must stay selected.
  QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, Qt::ControlModifier, mandelbrot);
  QTest::keyClick(form.ListBox1, Qt::Key_Space, Qt::ControlModifier);
  QCOMPARE(form.ListBox1->ItemIndex(), kMandelbrot);
}

void MainWindowTest::readingOutcomesReachTheRightBox() {
  struct Case {
    const char* name;
    int type;
    EditTexts texts;
    std::vector<RecordingMessageBoxes::Box> boxes;
  };
  // Position 0 marks a number that was read but lies out of range, such as N = 99. A malformed
  // text gives the place where reading stopped, counted from 1: the comma in "1,5" is at 2.
  // Several failures share one warning, whereas the overflow of 1e40 arrives as an error box.
  const Case cases[] = {
      {"two failures, one warning",
       kHopalong,
       {"1.0", "1.0", "1.0", "1.0", "0", "99"},
       {{Kind::kWarning,
         "Error in parameter \"M\" at position: 0\r\"M\" must be positive real number\r\r"
         "Error in parameter \"N\" at position: 0\r\"N\" must be integer from 100 to 1000000\r\r"
         "Please be sure and try again..."}}},
      {"comma in a",
       kHopalong,
       {"1,5", "1.0", "1.0", "1.0", "1.0", "2000"},
       {{Kind::kWarning,
         "Error in parameter \"a\" at position: 2\r\"a\" must be real number\r\r"
         "Please be sure and try again..."}}},
      {"hidden d is still read",
       kHopalong,
       {"1.0", "1.0", "1.0", "x", "1.0", "2000"},
       {{Kind::kWarning,
         "Error in parameter \"d\" at position: 1\r\"d\" must be real number\r\r"
         "Please be sure and try again..."}}},
      {"too large for the store",
       kHopalong,
       {"1.0", "1.0", "1.0", "1.0", "1e40", "2000"},
       {{Kind::kError, "Floating point overflow"}}},
  };
  for (const Case& c : cases) {
    Program program;
    TForm1& form = program.form;
    QVERIFY(Show(form));
    form.ListBox1->SetItemIndex(c.type);
    // Scheme 4 differs from the 0 in the parameters, so the check after the press can tell whether
    // a refused press stored the chosen scheme.
    form.ListBox2->SetItemIndex(4);
    SetTexts(form, c.texts);
    // Taken from the whole surface, not just the area, so a change to the indicators or the frame
    // would be noticed as well.
    const std::vector<Colour> before = program.state.surface.pixels();
    form.Button3->click();
    QVERIFY2(program.messages.boxes == c.boxes, c.name);
    // A refused press changes neither the picture, nor the look, nor the colour scheme.
    QVERIFY2(program.state.surface.pixels() == before, c.name);
    QCOMPARE(form.Button3->text(), QString("Generate!"));
    QCOMPARE(program.state.params.ColorScheme, 0);
  }

  // The value read before the comma is kept.
  Program program;
  program.form.aaa->setText("1,5");
  // This window is never shown, so no first paint selects a type and the test has to do it.
  program.form.ListBox1->SetItemIndex(kHopalong);
  program.form.Button3->click();
  // Reading "1,5" stops at the comma, and the 1 before it reaches ParamA although the press is
  // refused.
  QCOMPARE(Extended(program.state.params.ParamA), 1.0_x);
}

void MainWindowTest::generateShowsTheBusyLookBeforeDrawing() {
  Program program;
  TForm1& form = program.form;
  QVERIFY(Show(form));
  form.ListBox1->SetItemIndex(kKochSnowflake);
  form.ListBox2->SetItemIndex(6);
  SetTexts(form, {"3", "1", "0.5", "1", "1", "3"});
  PaintRecorder recorder(form.Button3, program.state);
  form.Button3->click();
  QVERIFY(program.messages.boxes.empty());
  QVERIFY(!recorder.looks.empty());
  // No event loop runs between the click and these checks, so a merely scheduled repaint would
  // leave the list empty. The first paint after the press must already carry the busy caption and
  // the red indicator.
  QCOMPARE(recorder.looks.front().caption, QString("Working..."));
  QCOMPARE(recorder.looks.front().indicator, kRed);
  // Idle once done, with the area captured and the chosen scheme recorded.
  QCOMPARE(form.Button3->text(), QString("Generate!"));
  QCOMPARE(program.state.surface.GetPixel(kIndicatorX, kIndicatorY), kGreen);
  QVERIFY(!program.state.Generating);
  QCOMPARE(program.state.params.PictureType, kKochSnowflake);
  QCOMPARE(program.state.params.ColorScheme, 6);
  // After the drawing the store holds exactly what is shown, so a later repaint restores this
  // picture.
  QVERIFY(program.state.area.AreaPixels() == ShownArea(program.state));
}

void MainWindowTest::errorInsideAGeneratorKeepsTheBusyLookUntilTheNextPress() {
  Program program;
  TForm1& form = program.form;
  ProgramState& state = program.state;
  QVERIFY(Show(form));
  // The second Hopalong point lies at y = 1, which M = 1e30 scales beyond any integer.
  SetTexts(form, {"1", "1", "1", "1", "1e30", "2000"});
  form.Button3->click();
  QVERIFY((program.messages.boxes == std::vector<RecordingMessageBoxes::Box>{
                                         {Kind::kError, "Invalid floating point operation"}}));
  QCOMPARE(form.Button3->text(), QString("Working..."));
  QCOMPARE(state.surface.GetPixel(kIndicatorX, kIndicatorY), kRed);
  // The error leaves the generation before its closing steps, so the flag stays set along with the
  // caption and the red figures.
  QVERIFY(state.Generating);

  // A repaint turns the figures green; the caption keeps saying "Working...".
  MinimiseAndRestore(form);
  QCOMPARE(state.surface.GetPixel(kIndicatorX, kIndicatorY), kGreen);
  QCOMPARE(form.Button3->text(), QString("Working..."));

  form.mmm->setText("50");
  PaintRecorder recorder(form.Button3, state);
  // This press only takes the program back to idle. A generation would have painted "Working..."
  // first, as the test above shows, but no recorded paint may carry that caption.
  form.Button3->click();
  QCOMPARE(program.messages.boxes.size(), std::size_t{1});
  QVERIFY(!state.Generating);
  QCOMPARE(form.Button3->text(), QString("Generate!"));
  QCOMPARE(state.surface.GetPixel(kIndicatorX, kIndicatorY), kGreen);
  for (const auto& look : recorder.looks) QCOMPARE(look.caption, QString("Generate!"));
}

void MainWindowTest::typeOutsideTheListDrawsNothingAndEndsIdle() {
  Program program;
  TForm1& form = program.form;
  ProgramState& state = program.state;
  // Never painted, so neither list has a selection: both indices are -1.
  state.surface.SetPixel(30, 40, kBlue);
  form.Button3->click();
  QVERIFY(program.messages.boxes.empty());
  QCOMPARE(state.params.PictureType, -1);
  QCOMPARE(state.params.ColorScheme, -1);
  QVERIFY(!state.Generating);
  QCOMPARE(form.Button3->text(), QString("Generate!"));
  QCOMPARE(state.surface.GetPixel(kIndicatorX, kIndicatorY), kGreen);
  // Even with nothing drawn, the area is captured at the end: the mark has reached the store at
  // index 20 * 401 + 30 = 8050.
  QCOMPARE(state.area.AreaPixels()[20 * 401 + 30], kBlue);
}

void MainWindowTest::surfaceIsShownPixelForPixel() {
  Program program;
  TForm1& form = program.form;
  ProgramState& state = program.state;
  QVERIFY(Show(form));
  for (int x = 0; x < 20; ++x) {
    // Neighbouring pixels always differ in colour, so a shift by a single pixel or any smoothing
    // would show up in the comparison.
    for (int y = 0; y < 20; ++y) state.area.PlotPoint(x, y, (x + y) % 2 ? kRed : kBlue);
  }
  const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // On a high-density screen the grabbed image has scale device pixels for each window pixel in
  // both directions, and so its size is multiplied too.
  const int scale = qRound(shown.devicePixelRatio());
  QCOMPARE(scale, std::max(1, qRound(form.devicePixelRatioF())));
  QCOMPARE(shown.size(), QSize(640 * scale, 420 * scale));
  // The pattern covers surface pixels 10 to 29. The range 8 to 31 adds two pixels on each side,
  // which takes in the frame next to the area.
  for (int x = 8; x < 32; ++x) {
    for (int y = 8; y < 32; ++y) {
      const QRgb expected = 0xFF000000u | ToRgb(state.surface.GetPixel(x, y));
      // One counter walks the whole block of a window pixel: the remainder is the column and the
      // quotient the row. With scale 2, i = 3 gives (1, 1).
      for (int i = 0; i < scale * scale; ++i) {
        QCOMPARE(shown.pixel(x * scale + i % scale, y * scale + i / scale), expected);
      }
    }
  }
}

}  // namespace curvarium

// Supplies a main with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(curvarium::MainWindowTest)
#include "main_window_test.moc"
