// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace curvarium {

// A label or picture of the About window: it takes its own clicks, so they never reach the
// window background.
class AboutItem : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The About window Form2: product name and version, the makers' credits, the licence and two
// links, on white.
// It lives as long as the main window; closing it only hides it.
class TForm2 : public QWidget {
  Q_OBJECT

 public:
  // Opens a web or mail address; the outcome is not examined.
  using Shell = std::function<void(const QUrl&)>;

  static constexpr const char* kWebAddress = "https://curvarium.example.org";
  static constexpr const char* kMailAddress = "curvarium@example.org";

  explicit TForm2(QWidget* parent = nullptr, Shell shell = {});

  AboutItem* Label3;  // "present"
  AboutItem* Label4;  // product line
  AboutItem* Label5;  // web link
  AboutItem* Label6;  // mail link
  AboutItem* Label7;  // "Created by"
  AboutItem* licence_line;
  AboutItem* Image1;
  AboutItem* Image2;
  AboutItem* Image3;

  void FormClick();
  void Label5Click();
  void Label6Click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  AboutItem* AddItem(const QString& text, int left, int top, const QFont& font);

  Shell shell_;
};

}  // namespace curvarium
