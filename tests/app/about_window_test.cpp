// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_window.h"

#include <QPushButton>
#include <QtTest>
#include <vector>

#include "app/main_window.h"
#include "app/message_boxes.h"

namespace curvarium {
namespace {

// The main window with its About window, whose shell only records what it was asked to open.
struct Program {
  RecordingMessageBoxes messages;
  std::vector<QUrl> opened;
  TForm1 form{messages};
  TForm2 about{&form, [this](const QUrl& url) { opened.push_back(url); }};
  Program() { form.SetAboutWindow(&about); }
};

void Click(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

}  // namespace

class AboutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheProductLineAndLicenceOnWhite();
  void aboutPlacesTheWindowBesideTheMainWindowEveryTime();
  void onlyTheBackgroundHidesTheWindow();
  void linksOpenThroughTheShellAndLeaveTheWindowShown();
};

void AboutWindowTest::showsTheProductLineAndLicenceOnWhite() {
  Program program;
  TForm2& about = program.about;
  QCOMPARE(about.windowTitle(), QString("About"));
  QVERIFY(about.isHidden());
  QCOMPARE(about.palette().color(QPalette::Window), QColor(Qt::white));
  // The release set in the build (major.minor), not one written into the window.
  QCOMPARE(about.Label4->text(), QString("Curvarium v." CURVARIUM_PROJECT_RELEASE));
  QCOMPARE(about.Label4->geometry(), QRect(80, 48, 221, 20));
  const QFont product = about.Label4->font();
  QVERIFY(product.bold() && product.italic());
  QCOMPARE(product.pixelSize(), 16);
  QCOMPARE(about.Label4->palette().color(QPalette::WindowText), QColor(Qt::blue));
  QCOMPARE(about.Label3->text(), QString("present"));
  QCOMPARE(about.Label7->text(), QString("Created by"));
  QCOMPARE(about.licence_line->text(), QString("Free software: GPL-3.0-or-later"));
  QVERIFY(about.rect().contains(about.licence_line->geometry()));
  // The two decorations are drawn, not left blank, and the corner ones are the same picture.
  const QImage rosette = about.Image1->pixmap().toImage();
  QCOMPARE(rosette.size(), QSize(45, 55));
  QVERIFY(rosette.pixel(0, 0) == qRgb(255, 255, 255));
  int drawn = 0;
  for (int x = 0; x < rosette.width(); ++x) {
    for (int y = 0; y < rosette.height(); ++y) drawn += rosette.pixel(x, y) != qRgb(255, 255, 255);
  }
  QVERIFY(drawn > 50);
  QVERIFY(about.Image2->pixmap().toImage() == about.Image3->pixmap().toImage());
  QCOMPARE(about.Image3->geometry(), QRect(328, 8, 45, 55));
}

void AboutWindowTest::aboutPlacesTheWindowBesideTheMainWindowEveryTime() {
  Program program;
  program.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&program.form));
  const QPoint expected = program.form.pos() + QPoint(19, 45);
  program.form.Button2->click();
  QVERIFY(program.about.isVisible());
  QCOMPARE(program.about.pos(), expected);
  program.about.move(300, 300);
  program.form.Button2->click();
  QCOMPARE(program.about.pos(), expected);
  // The main window stays usable: the About window is not modal.
  QVERIFY(!program.about.isModal());
  // It belongs to the main window: open, it does not keep the program running without it.
  QCOMPARE(program.about.windowHandle()->transientParent(), program.form.windowHandle());
  // Closing it only hides it.
  QVERIFY(program.about.close());
  QVERIFY(program.about.isHidden());
  program.form.Button2->click();
  QVERIFY(program.about.isVisible());
}

void AboutWindowTest::onlyTheBackgroundHidesTheWindow() {
  Program program;
  TForm2& about = program.about;
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  for (QWidget* item : {static_cast<QWidget*>(about.Label4), static_cast<QWidget*>(about.Label7),
                        static_cast<QWidget*>(about.Image1), static_cast<QWidget*>(about.Image2)}) {
    Click(item, item->rect().center());
    QVERIFY(about.isVisible());
  }
  Click(&about, QPoint(370, 330));
  QVERIFY(about.isHidden());
  QVERIFY(program.opened.empty());
}

void AboutWindowTest::linksOpenThroughTheShellAndLeaveTheWindowShown() {
  Program program;
  TForm2& about = program.about;
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  Click(about.Label5, about.Label5->rect().center());
  Click(about.Label6, about.Label6->rect().center());
  QVERIFY(about.isVisible());
  QCOMPARE(program.opened.size(), std::size_t{2});
  QCOMPARE(program.opened[0].scheme(), QString("https"));
  QCOMPARE(program.opened[0].host(), about.Label5->text());
  QCOMPARE(program.opened[1].toString(), "mailto:" + about.Label6->text());
}

}  // namespace curvarium

QTEST_MAIN(curvarium::AboutWindowTest)
#include "about_window_test.moc"
