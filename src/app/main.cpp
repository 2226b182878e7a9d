// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/window_command_line.h"

int main(int argc, char* argv[]) {
  // Answered before the application object exists, so they need no display.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto status = curvarium::AnswerInformationOption(args, std::cout)) return *status;

  // Whole-number device pixel ratios only, so the picture is never resampled on screen.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // Takes the toolkit's own options out of argc and argv; anything left is not ours either.
  QApplication application(argc, argv);
  if (argc > 1) {
    std::cerr << curvarium::UnexpectedArgumentError(argv[1]);
    return 1;
  }
  // Lets the desktop match the window to its launcher entry and icon.
  QGuiApplication::setDesktopFileName("org.curvarium.Curvarium");

  curvarium::QtMessageBoxes messages;
  curvarium::TForm1 Form1(messages);
  messages.set_owner(&Form1);
  curvarium::TForm2 Form2(&Form1);
  Form1.SetAboutWindow(&Form2);

  Form1.show();
  return application.exec();
}
