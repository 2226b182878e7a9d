#include <QApplication>

#include "app/surface_view.h"
#include "drawing/indicator.h"
#include "generators/driver.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  curvarium::ProgramState state;
  curvarium::FormCreate(state);
  state.area.DrawFrame();
  state.area.ClearArea();
  curvarium::DrawIndicator(state.surface, curvarium::kGreen);
  curvarium::SurfaceView view(state.surface);
  view.setWindowTitle("Curvarium");
  view.move(85, 73);
  view.show();
  return application.exec();
}
