// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/message_boxes.h"

int main(int argc, char* argv[]) {
  // Whole-number device pixel ratios only, so the picture is never resampled on screen.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication application(argc, argv);
  // Lets the desktop match the window to its launcher entry and icon.
  QGuiApplication::setDesktopFileName("org.curvarium.Curvarium");

  curvarium::ProgramState state;
  curvarium::QtMessageBoxes messages;
  curvarium::TForm1 Form1(state, messages);
  messages.set_owner(&Form1);
  curvarium::TForm2 Form2(&Form1);
  Form1.SetAboutWindow(&Form2);

  Form1.show();
  return application.exec();
}
