// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_dialogs.h"
#include "app/help_layer.h"
#include "app/list_box.h"
#include "app/message_boxes.h"
#include "app/parameter_box.h"
#include "document/catalogue.h"
#include "document/picture_document.h"
#include "document/texts.h"
#include "files/picture_source.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QImage;
class QLabel;
class QMenu;
class QPushButton;

namespace curvarium {

class TForm2;

// The main window Form1: the drawing area, painted from the client surface of its picture
// document, the two lists, the parameter panel and the buttons. It is the generation driver's
// view. Every handler runs to completion without yielding to the event loop; a run-time error
// raised by a handler ends it and is shown in the error box.
class TForm1 : public QWidget, public DriverView {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 640;
  static constexpr int kClientHeight = 420;
  static constexpr int kLeft = 85;
  static constexpr int kTop = 73;

  // Starts its document as the program starts (FormCreate), every reseed reading `clock`; the
  // window system's first request for the window's contents is the first paint.
  explicit TForm1(MessageBoxes& messages, TimeOfDayClock clock = SystemTimeOfDay,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  // The file dialogs the window asks; by default the toolkit's. Not owned.
  void SetFileDialogs(FileDialogs& dialogs) { dialogs_ = &dialogs; }

  // The About window that "About" shows.
  void SetAboutWindow(TForm2* about) { about_ = about; }

  // The picture the window shows and draws on.
  PictureDocument& document() { return document_; }
  MessageBoxes& messages() { return messages_; }
  HelpLayer& help() { return help_; }

  QPushButton* Button1;  // "Help"
  QPushButton* Button2;  // "About"
  QPushButton* Button3;  // "Generate!"
  QPushButton* Button4;  // "Get Random Recommended Parameters"
  QPushButton* Button6;  // "Save"
  QPushButton* Button7;  // "Clear"
  ListBox* ListBox1;     // picture types
  ListBox* ListBox2;     // colour schemes
  ParameterBox* aaa;
  ParameterBox* bbb;
  ParameterBox* ccc;
  ParameterBox* ddd;
  ParameterBox* mmm;
  ParameterBox* nnn;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;

  // Handlers. They may raise RunError; the connections to the controls show it in the error box.
  void FormPaint();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button6Click();
  void Button7Click();
  void ListBox1Click();

  // The six parameter texts as the boxes hold them, one byte per character.
  EditTexts Texts() const;

  // The menu of the drawing area, opened by a right click on the area or the menu key.
  QMenu* AreaMenu() const { return area_menu_; }
  QAction* CopyPictureAction() const { return copy_picture_; }
  QAction* CopyParametersAction() const { return copy_parameters_; }
  QAction* PasteParametersAction() const { return paste_parameters_; }
  QAction* ExportPngAction() const { return export_png_; }
  QAction* ExportSvgAction() const { return export_svg_; }
  QAction* ExportPlotterSvgAction() const { return export_plotter_svg_; }
  // Puts the area as shown on the clipboard.
  void CopyPicture();
  // The 401 x 401 area as shown.
  QImage AreaImage() const;
  // Puts the record of the generations on the area since the last "Clear" on the clipboard.
  void CopyParameters();
  // Asks for a file name, then writes the picture there with its record: a PNG of the area as
  // shown, or an SVG of the drawing of the generations since the last "Clear". Nothing is left
  // under the name when the file cannot be written.
  void ExportPicture(PictureFormat format);
  // Takes parameters from the clipboard's text, as ShowParameters does.
  void PasteParameters();
  // Fills the lists and the boxes with the last generation of parameters found in a text, as
  // "Get Random Recommended Parameters" fills them, and keeps an exact record for the next
  // "Generate!", which then draws the recorded pile again on a cleared area. A text without
  // parameters changes nothing and is reported in an information box naming its source ("The
  // clipboard", a file name).
  void ShowParameters(std::string_view text, const std::string& source);
  // Shows what `find` finds in `source`, or says why nothing is shown.
  void ShowFoundParameters(const std::function<std::optional<FoundParameters>()>& find,
                           const std::string& source);
  // Takes parameters from a file dropped on the window, as ShowParameters does: a picture that
  // Curvarium wrote, a record file or an examples log (its last line).
  void ShowParametersOfFile(const QString& path);
  // The record that the next "Generate!" replays, while the lists and boxes show its last
  // generation unchanged.
  const std::optional<PictureRecord>& ArmedRecord() const { return armed_record_; }

  // The view the area shows (area_view.cpp). A new view draws the pile again through it and
  // goes after the current one in the list that Back and Forward walk; a view ReadView refuses
  // is reported in a warning box and changes nothing. Nothing is the default view.
  bool GoToView(const std::optional<ViewTexts>& view);
  const std::optional<ViewTexts>& ShownViewTexts() const { return document_.Record().view; }
  PlaneView ShownView() const;
  void ZoomOut();
  void ResetView();
  void ViewBack();
  void ViewForward();
  QAction* ZoomOutAction() const { return zoom_out_; }
  QAction* ResetViewAction() const { return reset_view_; }
  QAction* ViewBackAction() const { return view_back_; }
  QAction* ViewForwardAction() const { return view_forward_; }

  // Moves the number in a box by units of its last digit and, if it moved, clears the area and
  // draws with the new text. The drawing waits for the event loop, so nudges that arrive while
  // a picture is drawn only change the text, and one picture of the latest text follows.
  void NudgeBox(ParameterBox* box, int units);

  // DriverView.
  void SetGenerateCaption(std::string_view caption) override;
  void ShowBusyLookNow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Runs a handler, shows a run-time error it raises in the error box, then shows the surface.
  template <typename Handler>
  void Guarded(Handler handler) {
    try {
      std::invoke(handler, this);
    } catch (const std::exception& error) {
      messages_.Error(error.what());
    }
    update();
  }
  // The window system asks for the window's contents: the background is erased and FormPaint
  // draws the rest.
  void SystemPaint();
  void BuildAreaMenu();
  void ExportPng() { ExportPicture(PictureFormat::kPng); }
  void ExportSvg() { ExportPicture(PictureFormat::kSvg); }
  void ExportPlotterSvg() { ExportPicture(PictureFormat::kPlotterSvg); }
  // What "Generate!" is given now: the two lists and the six boxes.
  GenerationChoice Choice() const;
  // Shows the warning or error box of a generation that did not end normally; true when it
  // did.
  bool ReportOutcome(const GenerateOutcome& outcome);
  // Replays the armed record on a cleared area; a generation whose texts the reading refuses
  // is reported as typed texts would be, and nothing is cleared or drawn.
  void ReplayArmedRecord();
  // "Clear", then "Generate!": what a nudge draws.
  void RedrawNudged();
  std::array<ParameterBox*, kBoxFields.size()> Boxes() const {
    return {aaa, bbb, ccc, ddd, mmm, nnn};
  }
  // Puts texts the program made into the six boxes.
  void ShowTexts(const EditTexts& texts);
  // Shows `view` without changing the list of views.
  void ShowView(const std::optional<ViewTexts>& view);
  // The title, and which of the view actions apply.
  void UpdateViewActions();

  MessageBoxes& messages_;
  PictureDocument document_;
  HelpLayer help_;
  TForm2* about_ = nullptr;
  QMenu* area_menu_ = nullptr;
  QAction* copy_picture_ = nullptr;
  QAction* copy_parameters_ = nullptr;
  QAction* paste_parameters_ = nullptr;
  QAction* export_png_ = nullptr;
  QAction* export_svg_ = nullptr;
  QAction* export_plotter_svg_ = nullptr;
  QAction* zoom_out_ = nullptr;
  QAction* reset_view_ = nullptr;
  QAction* view_back_ = nullptr;
  QAction* view_forward_ = nullptr;
  std::vector<std::optional<ViewTexts>> view_history_{std::nullopt};
  std::size_t view_at_ = 0;
  // The frame of a zoom while the left button drags it, from the pixel where it started.
  std::optional<QRect> zoom_frame_;
  QPoint zoom_from_;
  // Where a pan with the middle button started.
  std::optional<QPoint> pan_from_;
  QtFileDialogs own_dialogs_{this};
  FileDialogs* dialogs_ = &own_dialogs_;
  std::optional<PictureRecord> armed_record_;
  bool nudge_redraw_pending_ = false;
};

}  // namespace curvarium
