// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/about_pictures.h"
#include "app/about_window.h"
#include "app/fonts.h"
#include "document/outcome_text.h"

namespace curvarium {

namespace {

// Builds the main window's controls, connects them to their handlers and shows the off-screen
// surface on screen. Handlers draw into state_.surface, and paintEvent copies that surface to the
// widget, so changed pixels appear with the next paint. Handlers started by a control run inside
// Guarded, which shows a raised exception in the error box and then asks for a repaint. When the
// window system exposes, resizes or restores the window, SystemPaint rebuilds the surface's
// contents first. "Generate!" either passes the lists and boxes to the driver or replays an armed
// record that still matches them.
constexpr int kWindowFont = 11;
constexpr int kMainHelpContext = 1;
constexpr int kParameterBHelpContext = 2;
// The message boxes break lines at a lone carriage return.
constexpr char kWarningLineBreak = '\r';

// Visibility and enabling are separate: a widget is visible only for kShown, but it is disabled
// only for kHiddenDisabled, so a box can be hidden and still enabled. Either pointer may be null,
// which lets a caller handle one of the pair itself.
void Apply(BoxPresence presence, QWidget* label, QWidget* box) {
  for (QWidget* widget : {label, box}) {
    if (widget == nullptr) continue;
    widget->setVisible(presence == BoxPresence::kShown);
    widget->setEnabled(presence != BoxPresence::kHiddenDisabled);
  }
}

// The surface's pixels (0xRRGGBB) as an image, every pixel repeated scale x scale times.
QImage SurfaceImage(const RgbImage& surface, int scale) {
  QImage image(surface.width, surface.height, QImage::Format_RGB32);
  for (int y = 0; y < surface.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint32_t* source = surface.pixels.data() + surface.Index(0, y);
    for (int x = 0; x < surface.width; ++x) line[x] = 0xFF000000u | source[x];
  }
  if (scale > 1) {
    image = image.scaled(surface.width * scale, surface.height * scale, Qt::IgnoreAspectRatio,
                         Qt::FastTransformation);
  }
  image.setDevicePixelRatio(scale);
  return image;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, QRect place, int font) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(place);
  button->setFont(FormFont(font));
  button->setAutoDefault(false);
  return button;
}

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* MakeLabel(QWidget* parent, std::string_view caption, QRect place, int font) {
  auto* label = new QLabel(Text(caption), parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(FormFont(font));
  // Labels size themselves to their captions; the form's sizes are the least they take.
  place.setWidth(std::max(place.width(), label->sizeHint().width()));
  label->setGeometry(place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

ParameterBox* MakeEdit(QWidget* parent, ParameterField field, const char* text, QPoint place) {
  auto* edit = new ParameterBox(field, text, parent);
  edit->setGeometry(QRect(place, QSize(73, 28)));
  edit->setFont(FormFont(16));
  return edit;
}

template <std::size_t kCount>
ListBox* MakeList(QWidget* parent, const std::array<std::string_view, kCount>& names, QRect place) {
  QStringList items;
  for (const std::string_view name : names) {
    items.push_back(Text(name));
  }
  auto* list = new ListBox(items, parent);
  list->setGeometry(place);
  list->setFont(FormFont(13));
  return list;
}

// A document that the window paints itself, showing it the driver's caption and busy look.
PictureDocument::Options WindowDocument(TimeOfDayClock clock, DriverView* view) {
  PictureDocument::Options options(std::move(clock));
  options.painted = false;
  options.driver_view = view;
  return options;
}

}  // namespace

TForm1::TForm1(MessageBoxes& messages, TimeOfDayClock clock, QWidget* parent)
    : QWidget(parent),
      messages_(messages),
      document_(WindowDocument(std::move(clock), this)),
      help_(messages, this) {
  setWindowTitle("Curvarium");
  setWindowIcon(QPixmap::fromImage(RosetteBadge()));
  setFont(FormFont(kWindowFont));
  setAutoFillBackground(true);
  resize(kClientWidth, kClientHeight);
  move(kLeft, kTop);

  // Created in tab order.
  Button1 = MakeButton(this, "Help", {424, 8, 121, 25}, 16);
  Button2 = MakeButton(this, "About", {552, 8, 73, 25}, 16);
  Button3 = MakeButton(this, kGenerateCaption, {456, 376, 89, 33}, 16);
  Button4 = MakeButton(this, "Get Random Recommended Parameters", {424, 344, 201, 25}, kWindowFont);
  ListBox1 = MakeList(this, kPictureTypeNames, {424, 88, 121, 121});
  ListBox2 = MakeList(this, kColourSchemeNames, {552, 88, 73, 121});
  Button6 = MakeButton(this, "Save", {552, 40, 73, 25}, 16);
  aaa = MakeEdit(this, ParameterField::kA, "1.0", {448, 240});
  bbb = MakeEdit(this, ParameterField::kB, "1.0", {448, 272});
  ccc = MakeEdit(this, ParameterField::kC, "1.0", {552, 240});
  ddd = MakeEdit(this, ParameterField::kD, "1.0", {552, 272});
  mmm = MakeEdit(this, ParameterField::kM, "1.0", {448, 304});
  nnn = MakeEdit(this, ParameterField::kN, "2000", {552, 304});
  Button7 = MakeButton(this, "Clear", {544, 376, 49, 33}, 16);
  QWidget* tab_order[] = {Button1, Button2, Button3, Button4, ListBox1, ListBox2, Button6,
                          aaa,     bbb,     ccc,     ddd,     mmm,      nnn,      Button7};
  for (std::size_t i = 1; i < std::size(tab_order); ++i) {
    setTabOrder(tab_order[i - 1], tab_order[i]);
  }

  Label1 = MakeLabel(this, "Set your own parameters:", {432, 216, 181, 20}, 16);
  Label2 = MakeLabel(this, "Choose type:", {432, 68, 79, 16}, 13);
  Label3 = MakeLabel(this, "Choose color:", {544, 68, 83, 16}, 13);
  Label4 = MakeLabel(this, BoxLabel(ParameterField::kA), {424, 240, 18, 20}, 16);
  Label5 = MakeLabel(this, BoxLabel(ParameterField::kB), {424, 272, 18, 20}, 16);
  Label6 = MakeLabel(this, BoxLabel(ParameterField::kC), {528, 240, 17, 20}, 16);
  Label7 = MakeLabel(this, BoxLabel(ParameterField::kD), {528, 272, 18, 20}, 16);
  Label8 = MakeLabel(this, BoxLabel(ParameterField::kM), {424, 304, 22, 20}, 16);
  Label9 = MakeLabel(this, BoxLabel(ParameterField::kN), {528, 304, 20, 20}, 16);

  auto on_click = [this](QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] { Guarded(handler); });
  };
  on_click(Button1, &TForm1::Button1Click);
  on_click(Button2, &TForm1::Button2Click);
  on_click(Button3, &TForm1::Button3Click);
  on_click(Button4, &TForm1::Button4Click);
  on_click(Button6, &TForm1::Button6Click);
  on_click(Button7, &TForm1::Button7Click);
  connect(ListBox1, &ListBox::Click, this, [this] { Guarded(&TForm1::ListBox1Click); });
  for (ParameterBox* box : Boxes()) {
    // Enter in a box presses "Generate!".
    connect(box, &QLineEdit::returnPressed, Button3, &QPushButton::click);
    connect(box, &ParameterBox::NudgeRequested, this,
            [this, box](int units) { NudgeBox(box, units); });
  }
  BuildAreaMenu();

  // The help key shows the help context of the control with the focus: the b box has its own,
  // everything else shows the window's.
  auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help_key, &QShortcut::activated, this, [this] {
    help_.ShowContext(focusWidget() == bbb ? kParameterBHelpContext : kMainHelpContext);
  });

  // Paint requests of the window system arrive at the platform window as expose events.
  create();
  windowHandle()->installEventFilter(this);
  setAcceptDrops(true);
}

TForm1::~TForm1() = default;

void TForm1::FormPaint() {
  if (ListBox1->ItemIndex() < 0) {
    ListBox1->SetItemIndex(0);
    Label7->hide();
    ddd->hide();
  }
  if (ListBox2->ItemIndex() < 0) ListBox2->SetItemIndex(0);
  document_.Paint();
}

void TForm1::Button1Click() {
  help_.ShowContext(kMainHelpContext);
}

void TForm1::Button2Click() {
  if (about_ == nullptr) return;
  about_->move(x() + 19, y() + 45);
  about_->show();
  // show() does nothing for a window that is already visible, so raise and activate bring a
  // covered About window to the front.
  about_->raise();
  about_->activateWindow();
}

void TForm1::Button3Click() {
  std::optional<PictureRecord> armed = std::exchange(armed_record_, std::nullopt);
  if (armed) {
    const GenerationRecord& last = armed->generations.back();
    const GenerationChoice choice = Choice();
    if (choice.picture_type == last.picture_type && choice.color_scheme == last.color_scheme &&
        choice.texts == last.texts) {
      armed_record_ = std::move(armed);
      ReplayArmedRecord();
      if (document_.Record().view) document_.DrawAreaThroughView();
      return;
    }
  }
  ReportOutcome(document_.Generate(Choice()));
  // The generation drew on the area as the default view shows it.
  if (document_.Record().view) document_.DrawAreaThroughView();
}

GenerationChoice TForm1::Choice() const {
  return {ListBox1->ItemIndex(), ListBox2->ItemIndex(), Texts()};
}

bool TForm1::ReportOutcome(const GenerateOutcome& outcome) {
  switch (outcome.result) {
    case GenerateOutcome::Result::kRejected:
      messages_.Warning(OutcomeText(outcome, kWarningLineBreak));
      return false;
    case GenerateOutcome::Result::kReadError:
    case GenerateOutcome::Result::kGeneratorError:
    case GenerateOutcome::Result::kRecordError:
      messages_.Error(OutcomeText(outcome));
      return false;
    case GenerateOutcome::Result::kDrawn:
      break;
  }
  return true;
}

void TForm1::Button4Click() {
  const std::optional<RecommendedPick> pick = document_.PickRecommended(ListBox1->ItemIndex());
  if (!pick) return;
  ShowTexts(pick->texts);
  ListBox2->SetItemIndex(pick->color_scheme);
}

void TForm1::Button6Click() {
  // The surface is what the window shows, so the picture is the area as displayed.
  messages_.Information(document_.Save());
}

void TForm1::Button7Click() {
  document_.Clear();
}

void TForm1::ListBox1Click() {
  const int type = ListBox1->ItemIndex();
  if (type < 0 || type >= kPictureTypeCount) return;
  const BoxPanel& panel = PanelOf(type);
  Apply(panel[ParameterField::kA], Label4, aaa);
  Apply(panel[ParameterField::kB], Label5, bbb);
  Apply(panel[ParameterField::kC], Label6, ccc);
  Apply(panel[ParameterField::kD], Label7, ddd);
  Label8->setText(Text(panel.m_autoscaled ? kAutoscaleCaption : BoxLabel(ParameterField::kM)));
  Label8->setEnabled(!panel.m_autoscaled);
  // The label sizes itself to its caption.
  Label8->resize(std::max(Label8->sizeHint().width(), 1), Label8->height());
  Apply(panel[ParameterField::kM], nullptr, mmm);
  Apply(panel[ParameterField::kN], Label9, nnn);
}

EditTexts TForm1::Texts() const {
  EditTexts texts;
  for (const ParameterBox* box : Boxes()) BoxText(texts, box->field()) = box->Text();
  return texts;
}

void TForm1::ShowTexts(const EditTexts& texts) {
  for (ParameterBox* box : Boxes()) box->ShowText(BoxText(texts, box->field()));
}

void TForm1::BuildAreaMenu() {
  area_menu_ = new QMenu(this);
  auto add = [this](const char* text, void (TForm1::*handler)()) {
    QAction* action = area_menu_->addAction(text);
    connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
    return action;
  };
  copy_picture_ = add("Copy Picture", &TForm1::CopyPicture);
  copy_picture_->setShortcut(QKeySequence::Copy);
  copy_parameters_ = add("Copy Parameters", &TForm1::CopyParameters);
  paste_parameters_ = add("Paste Parameters", &TForm1::PasteParameters);
  paste_parameters_->setShortcut(QKeySequence::Paste);
  area_menu_->addSeparator();
  export_png_ = add("Export PNG...", &TForm1::ExportPng);
  export_svg_ = add("Export SVG...", &TForm1::ExportSvg);
  export_plotter_svg_ = add("Export Plotter SVG...", &TForm1::ExportPlotterSvg);
  area_menu_->addSeparator();
  zoom_out_ = add("Zoom Out", &TForm1::ZoomOut);
  reset_view_ = add("Reset View", &TForm1::ResetView);
  view_back_ = add("Back", &TForm1::ViewBack);
  view_back_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  view_forward_ = add("Forward", &TForm1::ViewForward);
  view_forward_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  UpdateViewActions();
  // Only a pile since the last "Clear" has a record to copy.
  connect(area_menu_, &QMenu::aboutToShow, this,
          [this] { copy_parameters_->setEnabled(!document_.Record().generations.empty()); });
  // The shortcuts work while the menu is closed; a box with the focus keeps its own.
  addActions(area_menu_->actions());
}

QImage TForm1::AreaImage() const {
  return SurfaceImage(document_.SurfacePixels(), 1)
      .copy(kAreaOffset, kAreaOffset, kAreaUnits, kAreaUnits);
}

void TForm1::CopyPicture() {
  QGuiApplication::clipboard()->setImage(AreaImage());
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  // The frame round the area belongs to it for the mouse, so a click just off a picture's edge
  // still finds the menu.
  const QRect area(kAreaOffset - 1, kAreaOffset - 1, kAreaUnits + 2, kAreaUnits + 2);
  if (event->reason() == QContextMenuEvent::Mouse) {
    if (!area.contains(event->pos())) {
      event->ignore();
      return;
    }
    area_menu_->popup(event->globalPos());
  } else {
    area_menu_->popup(mapToGlobal(area.topLeft() + QPoint(kAreaUnits / 4, kAreaUnits / 4)));
  }
  event->accept();
}

void TForm1::NudgeBox(ParameterBox* box, int units) {
  const std::optional<std::string> nudged =
      NudgedText(box->Text(), units, TakesWholeNumbers(ListBox1->ItemIndex(), box->field()));
  // Without a nudged text, both the box and the picture stay as they are.
  if (!nudged) return;
  box->ShowNudgedText(*nudged);
  if (nudge_redraw_pending_) return;
  nudge_redraw_pending_ = true;
  // The zero timer fires once control returns to the event loop. Three nudges handled before that
  // change the text three times but queue one redraw, of the third text. With the window as
  // context, a pending shot is dropped if the window is destroyed.
  QTimer::singleShot(0, this, [this] {
    // Reset before drawing, so a nudge arriving during the redraw queues another one instead of
    // being left undrawn.
    nudge_redraw_pending_ = false;
    Guarded(&TForm1::RedrawNudged);
  });
}

void TForm1::RedrawNudged() {
  // Both handlers are called directly under a single Guarded, so an error while clearing also
  // stops the drawing.
  Button7Click();
  // The cleared area is shown behind a warning that the reading may raise, as after "Clear".
  update();
  Button3Click();
}

void TForm1::SetGenerateCaption(std::string_view caption) {
  Button3->setText(Text(caption));
}

void TForm1::ShowBusyLookNow() {
  // repaint() paints immediately, whereas update() would wait for the event loop, which does not
  // run until the generation's handler has returned. The button is a widget of its own and is
  // repainted by its own call.
  Button3->repaint();
  repaint();
}

void TForm1::SystemPaint() {
  document_.FillSurface(palette().color(QPalette::Window).rgb() & 0xFFFFFFu);
  Guarded(&TForm1::FormPaint);
}

void TForm1::paintEvent(QPaintEvent* event) {
  const int scale = std::max(1, qRound(devicePixelRatioF()));
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawImage(QPoint(0, 0), SurfaceImage(document_.SurfacePixels(), scale));
  if (zoom_frame_) {
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(zoom_frame_->translated(kAreaOffset, kAreaOffset));
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Before the window is on screen there is nothing to rebuild; its first expose event calls
  // SystemPaint.
  if (windowHandle() != nullptr && windowHandle()->isExposed()) SystemPaint();
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Looks for the step out of the minimized state; other state changes, such as maximizing, do
    // not count here.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
      SystemPaint();
    }
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // An expose event also arrives when the window stops being visible, and isExposed() is false
  // then.
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    SystemPaint();
  }
  // The event is only observed: passing it to the base class lets Qt go on with its own handling.
  return QWidget::eventFilter(watched, event);
}

}  // namespace curvarium
