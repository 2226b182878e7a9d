// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <vector>

#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "document_peer.h"
#include "drawing/colours.h"

namespace curvarium {
namespace {

struct Program {
  Program() {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the main window was not shown");
  }
  RecordingMessageBoxes messages;
  TForm1 form{messages};
  ProgramState& state = DocumentPeer::State(form.document());

  // A dragon curve in green, over the white area.
  void DrawPicture() {
    form.ListBox1->SetItemIndex(kDragonCurve);
    form.ListBox2->SetItemIndex(5);
    form.nnn->setText("2000");
    form.Button3->click();
  }
};

QStringList ActionTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  return texts;
}

// Where the area differs from an image of it, or "" when it is the same picture.
QString DifferenceFromArea(const QImage& image, const ProgramState& state) {
  if (image.size() != QSize(401, 401)) {
    return QString("the image is %1 x %2").arg(image.width()).arg(image.height());
  }
  for (int x = 0; x <= 400; ++x) {
    for (int y = 0; y <= 400; ++y) {
      if ((image.pixel(x, y) & 0xFFFFFFu) != ToRgb(state.area.ShownPixel(x, y))) {
        return QString("differs at %1, %2").arg(x).arg(y);
      }
    }
  }
  return "";
}

void SendContextMenu(QWidget* widget, QContextMenuEvent::Reason reason, QPoint at) {
  QContextMenuEvent event(reason, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &event);
}

}  // namespace

class AreaMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void rightClickOnTheAreaOrTheMenuKeyOpensTheMenu();
  void copyPictureCopiesTheAreaAsShown();
  void ctrlCCopiesThePictureOnlyOutsideTheBoxes();
};

void AreaMenuTest::rightClickOnTheAreaOrTheMenuKeyOpensTheMenu() {
  Program program;
  TForm1& form = program.form;
  QMenu* menu = form.AreaMenu();
  QCOMPARE(ActionTexts(menu),
           QStringList({"Copy Picture", "Copy Parameters", "Paste Parameters", "", "Export PNG...",
                        "Export SVG...", "Export Plotter SVG...", "", "Zoom Out", "Reset View",
                        "Back", "Forward"}));

  struct Case {
    const char* name;
    QContextMenuEvent::Reason reason;
    QPoint at;
    bool opens;
  };
  const Case cases[] = {
      {"centre of the area", QContextMenuEvent::Mouse, {210, 210}, true},
      {"corner of the area", QContextMenuEvent::Mouse, {410, 410}, true},
      {"beside the area", QContextMenuEvent::Mouse, {415, 200}, false},
  };
  for (const Case& c : cases) {
    SendContextMenu(&form, c.reason, c.at);
    QVERIFY2(menu->isVisible() == c.opens, c.name);
    menu->hide();
  }
  // Only a picture drawn since the last "Clear" has parameters to copy.
  SendContextMenu(&form, QContextMenuEvent::Mouse, {210, 210});
  QVERIFY(!form.CopyParametersAction()->isEnabled());
  menu->hide();
  program.DrawPicture();
  SendContextMenu(&form, QContextMenuEvent::Mouse, {210, 210});
  QVERIFY(form.CopyParametersAction()->isEnabled());
  menu->hide();
  form.Button7->click();
  SendContextMenu(&form, QContextMenuEvent::Mouse, {210, 210});
  QVERIFY(!form.CopyParametersAction()->isEnabled());
  menu->hide();

  // A right click on a control passes the menu by.
  SendContextMenu(form.Button7, QContextMenuEvent::Mouse, {5, 5});
  QVERIFY(!menu->isVisible());

  // The window system sends the menu key to the control with the focus: a button passes it on
  // to the window, a box opens its own menu.
  SendContextMenu(form.Button6, QContextMenuEvent::Keyboard, {5, 5});
  QVERIFY(menu->isVisible());
  menu->hide();
  SendContextMenu(form.ccc, QContextMenuEvent::Keyboard, {5, 5});
  QVERIFY(!menu->isVisible());
  QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
  QApplication::activePopupWidget()->close();
}

void AreaMenuTest::copyPictureCopiesTheAreaAsShown() {
  Program program;
  program.DrawPicture();
  // The picture as shown, not as stored: a pixel the store does not hold.
  program.state.surface.SetPixel(20, 30, kRed);
  QGuiApplication::clipboard()->clear();
  program.form.CopyPictureAction()->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  QCOMPARE(DifferenceFromArea(copied, program.state), QString());
  QCOMPARE(copied.pixel(10, 20) & 0xFFFFFFu, ToRgb(kRed));
  QVERIFY(program.messages.boxes.empty());
}

void AreaMenuTest::ctrlCCopiesThePictureOnlyOutsideTheBoxes() {
  Program program;
  program.DrawPicture();
  program.form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&program.form));

  for (QWidget* focus : std::vector<QWidget*>{program.form.ListBox1, program.form.Button3}) {
    QGuiApplication::clipboard()->clear();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(DifferenceFromArea(QGuiApplication::clipboard()->image(), program.state), QString());
  }

  // In a box the keys copy the selected text, as in any edit box.
  QGuiApplication::clipboard()->clear();
  program.form.nnn->setFocus();
  program.form.nnn->selectAll();
  QTest::keyClick(program.form.nnn, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("2000"));
  QVERIFY(QGuiApplication::clipboard()->image().isNull());
}

}  // namespace curvarium

QTEST_MAIN(curvarium::AreaMenuTest)
#include "area_menu_test.moc"
