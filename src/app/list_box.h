// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <QStringList>

namespace curvarium {

// A single-selection list with fixed 16-pixel rows. The user can move the selection but never
// clear it; code selects without running the selection handler.
class ListBox : public QListWidget {
  Q_OBJECT

 public:
  static constexpr int kItemHeight = 16;

  ListBox(const QStringList& items, QWidget* parent = nullptr);

  // The selected row, or -1 when nothing is selected.
  int ItemIndex() const;
  // Selects a row (or clears the selection for -1) without emitting any signal.
  void SetItemIndex(int index);

 signals:
  // The user changed the selection, with the mouse or the keyboard.
  void Click();

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
};

}  // namespace curvarium
