// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_window.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>

#include "app/about_pictures.h"
#include "app/fonts.h"
#include "version.h"

namespace curvarium {

namespace {

// Builds the whole About window in the constructor, from child items at fixed client positions,
// and then only answers clicks. An item accepts its mouse press, so just presses on the bare
// background get to TForm2::mousePressEvent, which hides the window. The two link items emit Click
// on release, and their handlers pass a full URL to shell_, the one way out to the desktop.
constexpr int kClientWidth = 381;
constexpr int kClientHeight = 340;
constexpr int kLeft = 104;
constexpr int kTop = 122;

QFont Styled(int pixel_height, bool bold, bool italic, bool underline) {
  QFont font = FormFont(pixel_height);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

// Changes a copy of the widget's palette and sets it back, so the other colours stay as they were.
void SetTextColour(QWidget* widget, Qt::GlobalColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

}  // namespace

// An ignored press would travel on to the parent window and hide it.
void AboutItem::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void AboutItem::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Letting go outside the item cancels the click, as with a button.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Click();
  }
}

TForm2::TForm2(QWidget* parent, Shell shell)
    : QWidget(parent, Qt::Window),
      shell_(shell ? std::move(shell) : [](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  setWindowTitle("About");
  setFont(FormFont(13));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
  resize(kClientWidth, kClientHeight);
  move(kLeft, kTop);

  const QFont plain = FormFont(13);
  AddItem("The Curvarium developers", 128, 8, plain);
  Label3 = AddItem("present", 168, 32, Styled(13, false, true, false));
  Label4 =
      AddItem(QString("Curvarium v.") + QString::fromUtf8(kReleaseName.data(), kReleaseName.size()),
              80, 48, Styled(16, true, true, false));
  Label4->resize(221, 20);
  Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetTextColour(Label4, Qt::blue);
  Label7 = AddItem("Created by", 152, 72, plain);
  AddItem("the Curvarium", 72, 136, plain);
  AddItem("developers", 240, 136, plain);

  const QFont link = Styled(13, true, false, true);
  Label5 = AddItem(QString(kWebAddress).remove("https://"), 120, 168, link);
  Label6 = AddItem(kMailAddress, 136, 192, link);
  for (AboutItem* item : {Label5, Label6}) {
    SetTextColour(item, Qt::blue);
    item->setCursor(Qt::PointingHandCursor);
  }
  connect(Label5, &AboutItem::Click, this, &TForm2::Label5Click);
  connect(Label6, &AboutItem::Click, this, &TForm2::Label6Click);

  AddItem("Mathematical pictures, exact to the pixel", 88, 272, plain);
  licence_line = AddItem(QString("Free software: ") + QString::fromUtf8(kLicence), 112, 304, plain);

  const QPixmap rosette = QPixmap::fromImage(RosetteBadge());
  const QPixmap snowflake = QPixmap::fromImage(SnowflakeBadge());
  Image1 = new AboutItem(this);
  Image1->setPixmap(rosette);
  Image1->setGeometry(168, 96, kBadgeWidth, kBadgeHeight);
  Image2 = new AboutItem(this);
  Image2->setPixmap(snowflake);
  Image2->setGeometry(8, 8, kBadgeWidth, kBadgeHeight);
  Image3 = new AboutItem(this);
  Image3->setPixmap(snowflake);
  Image3->setGeometry(328, 8, kBadgeWidth, kBadgeHeight);
}

// The window owns the item as its parent. The font must be set before adjustSize, which measures
// the text with it.
AboutItem* TForm2::AddItem(const QString& text, int left, int top, const QFont& font) {
  auto* item = new AboutItem(text, this);
  item->setTextFormat(Qt::PlainText);
  item->setFont(font);
  item->move(left, top);
  item->adjustSize();
  return item;
}

void TForm2::FormClick() {
  hide();
}

void TForm2::Label5Click() {
  shell_(QUrl(kWebAddress));
}

void TForm2::Label6Click() {
  shell_(QUrl(QString("mailto:") + kMailAddress));
}

void TForm2::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FormClick();
}

}  // namespace curvarium
