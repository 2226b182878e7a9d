// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/list_box.h"

#include <QSignalBlocker>

namespace curvarium {

// Wraps QListWidget so that a selection change by the user emits Click, while SetItemIndex changes
// it silently. The rows belong to the list, and selectionCommand filters what a mouse or key event
// may do to the selection.
ListBox::ListBox(const QStringList& items, QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  for (const QString& text : items) {
    auto* item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, kItemHeight));
  }
  connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::Click);
}

int ListBox::ItemIndex() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::SetItemIndex(int index) {
  // Silences the list but not its separate selection model, so the highlight still changes.
  const QSignalBlocker blocker(this);
  if (index < 0 || index >= count()) {
    clearSelection();
    setCurrentRow(-1);
  } else {
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  }
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
  // Ctrl+click on the selected row asks for Deselect; answering NoUpdate keeps the row selected.
  if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
    return QItemSelectionModel::NoUpdate;
  }
  return command;
}

}  // namespace curvarium
