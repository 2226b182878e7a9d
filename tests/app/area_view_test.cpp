// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "document/picture_document.h"
#include "document_peer.h"
#include "params/view_moves.h"

namespace curvarium {
namespace {

// Client position of area pixel (x, y).
QPoint Client(int x, int y) {
  // Tests give positions in area pixels, while the mouse events below need window positions, which
  // lie kOffset further right and down.
  return {x + DrawingArea::kOffset, y + DrawingArea::kOffset};
}

struct Program {
  Program() {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the main window was not shown");
  }
  RecordingMessageBoxes messages;
  TForm1 form{messages};
  ProgramState& state = DocumentPeer::State(form.document());

  // Sets both lists and all six boxes before the click, so no value from an earlier call slips
  // into this generation. It clears nothing: a second call adds to the pile.
  void Draw(int type, int scheme, const EditTexts& texts) {
    form.ListBox1->SetItemIndex(type);
    form.ListBox2->SetItemIndex(scheme);
    form.aaa->setText(QString::fromStdString(texts.a));
    form.bbb->setText(QString::fromStdString(texts.b));
    form.ccc->setText(QString::fromStdString(texts.c));
    form.ddd->setText(QString::fromStdString(texts.d));
    form.mmm->setText(QString::fromStdString(texts.m));
    form.nnn->setText(QString::fromStdString(texts.n));
    form.Button3->click();
  }

  // Both corners are area pixels. The pointer passes through the halfway point before it reaches
  // the end, (170, 130) for a drag from (120, 100) to (220, 160), so the frame is seen to grow
  // before the release.
  void DragZoom(QPoint from, QPoint to) {
    QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier, Client(from.x(), from.y()));
    QTest::mouseMove(&form, Client((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
    QTest::mouseMove(&form, Client(to.x(), to.y()));
    QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, Client(to.x(), to.y()));
  }

  QImage Area() const { return form.AreaImage(); }

  // The area as a headless document draws the window's record: through its view.
  QImage Rendered() const {
    PictureDocument document;
    // The pile goes through its text form and back, so the document knows only what the record
    // line keeps. A value lost in the text shows up as a different picture.
    document.Replay(ReadRecordLine(WriteRecordLine(state.pile)));
    const RgbImage pixels = document.Pixels();
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y) {
      // Format_RGB32 keeps its pixels as 0xffRRGGBB, hence the top byte. Comparing two QImages
      // also compares size and format, so this image has to be of the same kind as the one from
      // Area().
      for (int x = 0; x < pixels.width; ++x) image.setPixel(x, y, 0xFF000000u | pixels.at(x, y));
    }
    return image;
  }
};

const EditTexts kMandelbrotTexts{"1", "1", "1", "1", "1", "60"};
const EditTexts kHopalongTexts{"0.5", "6", "1.95", "1", "4", "20000"};

}  // namespace

// Each test builds its own Program, so neither the pile nor the list of visited views carries over
// from one test to the next.
class AreaViewTest : public QObject {
  Q_OBJECT

 private slots:
  void aDraggedFrameZoomsAndBackAndForwardWalkTheViews();
  void escapeCancelsTheFrameAndSmallFramesAreClicks();
  void wheelPanZoomOutAndResetKeepThePileDrawnThroughTheView();
  void aGenerationInAZoomedViewIsDrawnThroughIt();
  void aViewTooDeepIsRefusedWithAWarning();
};

void AreaViewTest::aDraggedFrameZoomsAndBackAndForwardWalkTheViews() {
  Program program;
  program.Draw(kMandelbrot, 0, kMandelbrotTexts);
  const QImage before = program.Area();
  // Drawing alone adds no step to go back to; only a change of view does.
  QVERIFY(!program.form.ViewBackAction()->isEnabled());

  program.DragZoom({120, 100}, {220, 160});
  const std::optional<ViewTexts> view = program.form.ShownViewTexts();
  QVERIFY(view.has_value());
  // The square about the frame's middle, its side the longer one.
  QCOMPARE(*view, ZoomedToPixels(*ReadView(ViewTexts{}).view, 120, 100, 220, 160));
  // The frame is 100 wide and 60 high, so the square has side 100. Across, it keeps 120 to 220;
  // down, it is centred on 130 and so runs from 80 to 180. The title gives the same four numbers
  // as x0:y0:x1:y1.
  QCOMPARE(QString::fromStdString(view->x0), QString("120"));
  QCOMPARE(QString::fromStdString(view->y0), QString("80"));
  QVERIFY(program.form.windowTitle().startsWith("Curvarium - view 120:80:220:180"));
  const QImage zoomed = program.Area();
  // Both checks are needed: the first fails if the zoom changes only the title, the second if the
  // new picture is not what the record describes.
  QVERIFY(zoomed != before);
  QCOMPARE(zoomed, program.Rendered());

  program.form.ViewBackAction()->trigger();
  // The full view is reported as no value rather than as texts with its limits, and the title then
  // carries no view part.
  QVERIFY(!program.form.ShownViewTexts());
  QCOMPARE(program.form.windowTitle(), QString("Curvarium"));
  QCOMPARE(program.Area(), before);
  QVERIFY(program.form.ViewForwardAction()->isEnabled());

  program.form.ViewForwardAction()->trigger();
  // Going forward must bring back the very same texts, not a view worked out anew from the frame.
  QCOMPARE(program.form.ShownViewTexts(), view);
  QCOMPARE(program.Area(), zoomed);
  QVERIFY(program.messages.boxes.empty());
}

void AreaViewTest::escapeCancelsTheFrameAndSmallFramesAreClicks() {
  Program program;
  program.Draw(kMandelbrot, 0, kMandelbrotTexts);
  const QImage before = program.Area();
  QTest::mousePress(&program.form, Qt::LeftButton, Qt::NoModifier, Client(50, 50));
  QTest::mouseMove(&program.form, Client(150, 150));
  // Escape comes while the button is still down. The release that follows would otherwise complete
  // a frame from 50 to 150 and zoom.
  QTest::keyClick(&program.form, Qt::Key_Escape);
  QTest::mouseRelease(&program.form, Qt::LeftButton, Qt::NoModifier, Client(150, 150));
  QVERIFY(!program.form.ShownViewTexts());
  // A frame of 2 by 1 pixels counts as a click, so it must change neither the view nor the
  // picture.
  program.DragZoom({50, 50}, {52, 51});
  QVERIFY(!program.form.ShownViewTexts());
  QCOMPARE(program.Area(), before);
  // Neither the cancelled frame nor the small one may leave a step behind in the history.
  QVERIFY(!program.form.ViewBackAction()->isEnabled());
}

void AreaViewTest::wheelPanZoomOutAndResetKeepThePileDrawnThroughTheView() {
  Program program;
  program.Draw(kHopalong, 0, kHopalongTexts);
  const QImage before = program.Area();

  const QPoint at = Client(300, 100);
  // Qt reports 120 for one notch of a common wheel, so an angle of 240 is two notches. The empty
  // point is the pixel delta, which leaves the angle as the only measure of the turn.
  QWheelEvent wheel(at, program.form.mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&program.form, &wheel);
  // Two steps of 5/4 about pixel (300, 100), which keeps its point.
  const ViewTexts wheeled = *program.form.ShownViewTexts();
  // Two steps of 5/4 multiply to 25/16. Dividing by a power of two is exact in binary, so the
  // expected texts can be compared for equality.
  QCOMPARE(wheeled, ZoomedAbout(*ReadView(ViewTexts{}).view, 300, 100, Extended(25) / 16));
  QCOMPARE(program.Area(), program.Rendered());

  // No move is sent between press and release, so the release position alone has to give the
  // shift: 230 - 200 = 30 across and 190 - 200 = -10 down.
  QTest::mousePress(&program.form, Qt::MiddleButton, Qt::NoModifier, Client(200, 200));
  QTest::mouseRelease(&program.form, Qt::MiddleButton, Qt::NoModifier, Client(230, 190));
  // The shift is applied to the view the wheel left, not to the full view, so the moves build on
  // each other.
  QCOMPARE(*program.form.ShownViewTexts(), Panned(*ReadView(wheeled).view, 30, -10));
  QCOMPARE(program.Area(), program.Rendered());

  program.form.ZoomOutAction()->trigger();
  QCOMPARE(program.Area(), program.Rendered());
  program.form.ResetViewAction()->trigger();
  QVERIFY(!program.form.ShownViewTexts());
  // After three changes of view the first picture must return pixel for pixel, which holds only if
  // the pile is drawn again rather than the shown image rescaled.
  QCOMPARE(program.Area(), before);
  QVERIFY(!program.form.ResetViewAction()->isEnabled());
  QVERIFY(program.messages.boxes.empty());
}

void AreaViewTest::aGenerationInAZoomedViewIsDrawnThroughIt() {
  Program program;
  program.Draw(kMandelbrot, 0, kMandelbrotTexts);
  // The zoom comes before the second generation, so that one is drawn straight into the view while
  // the first was drawn in the full view and then redrawn.
  program.DragZoom({100, 100}, {300, 300});
  program.Draw(kHopalong, 1, kHopalongTexts);
  // Zooming neither drops the first generation nor counts as one itself.
  QCOMPARE(program.state.pile.generations.size(), std::size_t{2});
  QCOMPARE(program.Area(), program.Rendered());
  // "Save" writes the area as shown.
  QVERIFY(program.Area() != QImage());
}

// Only the x range is too narrow. A width of 2^-50 holds just 64 steps of 2^-56, far fewer than
// the 401 columns, so neighbouring columns would fall on the same number. The y range, 200 to 201,
// is wide enough.
void AreaViewTest::aViewTooDeepIsRefusedWithAWarning() {
  Program program;
  program.Draw(kMandelbrot, 0, kMandelbrotTexts);
  const QImage before = program.Area();
  // 2^-50 wide at 200, whose last bit is 2^-56: 401 pixels cannot be told apart.
  QVERIFY(!program.form.GoToView(
      ViewTexts{"200", "200", "200.00000000000000088817841970012523233890533447265625", "201"}));
  QCOMPARE(program.messages.boxes.size(), std::size_t{1});
  QCOMPARE(program.messages.boxes[0].kind, RecordingMessageBoxes::Kind::kWarning);
  QVERIFY(program.messages.boxes[0].text.find("too deep a zoom") != std::string::npos);
  // A refused view must leave everything as it was: the full view is still shown and not one pixel
  // has changed.
  QVERIFY(!program.form.ShownViewTexts());
  QCOMPARE(program.Area(), before);
}

}  // namespace curvarium

QTEST_MAIN(curvarium::AreaViewTest)
#include "area_view_test.moc"
