// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace curvarium {

class MessageBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void carriageReturnsBreakLines();
  void eachKindHasItsTitleIconAndOneOkButton();
};

void MessageBoxesTest::carriageReturnsBreakLines() {
  QCOMPARE(ScreenLines("one\rtwo\r\rthree"), std::string("one\ntwo\n\nthree"));
  // A carriage return followed by a line feed counts as one break, not two, and a trailing break
  // is kept.
  QCOMPARE(ScreenLines("one\r\ntwo\r"), std::string("one\ntwo\n"));
  QCOMPARE(ScreenLines("plain"), std::string("plain"));
}

void MessageBoxesTest::eachKindHasItsTitleIconAndOneOkButton() {
  struct Case {
    // A pointer to a member of the base class, so one loop can drive all three kinds through the
    // same interface.
    void (MessageBoxes::*show)(const std::string&);
    QString title;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {&MessageBoxes::Warning, "Warning", QMessageBox::Warning},
      {&MessageBoxes::Information, "Information", QMessageBox::Information},
      {&MessageBoxes::Error, "Error", QMessageBox::Critical},
  };
  QtMessageBoxes boxes;
  for (const Case& c : cases) {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // The box is modal: read it and press its button from the event loop it runs.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      // Ends the box's event loop, so everything needed is copied out beforehand.
      box->button(QMessageBox::Ok)->click();
    });
    (boxes.*c.show)("first line\rsecond line");
    QCOMPARE(title, c.title);
    QCOMPARE(text, QString("first line\nsecond line"));
    QCOMPARE(icon, c.icon);
    QCOMPARE(buttons, 1);
  }
}

}  // namespace curvarium

QTEST_MAIN(curvarium::MessageBoxesTest)
#include "message_boxes_test.moc"
