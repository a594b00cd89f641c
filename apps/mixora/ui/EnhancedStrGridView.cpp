/*
 * Shows a TEnhancedStrGrid in a Qt table without copying it: the model reads and writes the grid's
 * cells directly, and the view adds sizes, sorting, clearing and hints. Code that changes the grid
 * itself must call Reload() afterwards, because Qt learns of such changes only through the model
 * reset. The same reset makes the view take over the grid's widths and heights again, through
 * modelReset and ApplySizes().
 */
#include "apps/mixora/ui/EnhancedStrGridView.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace mixora {

// The model keeps only the address, so Grid must outlive it or be replaced by another SetGrid()
// first.
void TGridModel::SetGrid(TEnhancedStrGrid& Grid) {
  beginResetModel();
  FGrid = &Grid;
  endResetModel();
}

void TGridModel::Reload() {
  beginResetModel();
  endResetModel();
}

QVariant TGridModel::data(const QModelIndex& Index, int Role) const {
  const int col = Index.column(), row = Index.row();
  // An index may date from before the grid shrank; the empty value keeps Cells() from being asked
  // for a cell outside the grid.
  if (col >= FGrid->ColCount() || row >= FGrid->RowCount()) return {};
  const bool fixed = row < FGrid->FixedRows || col < FGrid->FixedCols;
  switch (Role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return QString::fromStdString(FGrid->Cells(col, row));
  case Qt::BackgroundRole: {
    // The rule goes first, even over the shading of fixed cells; an invalid QColor from it falls
    // through to the defaults below.
    if (CellColour) {
      const QColor colour = CellColour(col, row);
      if (colour.isValid()) return colour;
    }
    if (fixed) return QColor(0xE4, 0xE4, 0xE4);
    if (!FGrid->HighlightString.empty() && FGrid->Cells(col, row) == FGrid->HighlightString)
      return QColor(0xA0, 0xA0, 0xC0);
    return {};
  }
  case Qt::ForegroundRole:
    return QColor(Qt::black);
  case Qt::ToolTipRole:
    if (CellHint) return CellHint(col, row);
    return {};
  default:
    return {};
  }
}

bool TGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (Role != Qt::EditRole) return false;
  // The grid's cells hold one line each.
  QString text = Value.toString();
  text.replace("\r\n", " ");
  FGrid->SetCell(Index.column(), Index.row(), text.toStdString());
  emit dataChanged(Index, Index);
  return true;
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& Index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (Editable) f |= Qt::ItemIsEditable;
  (void)Index;
  return f;
}

TEnhancedStrGridView::TEnhancedStrGridView(TEnhancedStrGrid& Grid, QWidget* Parent)
    : QTableView(Parent), FModel(new TGridModel(Grid, this)) {
  setModel(FModel);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  // There is no first call here, so a new view has Qt's own sizes until ApplySizes(),
  // SetDefaultSizes() or a model reset.
  connect(FModel, &QAbstractItemModel::modelReset, this, &TEnhancedStrGridView::ApplySizes);
}

void TEnhancedStrGridView::ApplySizes() {
  const TEnhancedStrGrid& grid = FModel->Grid();
  for (int c = 0; c < grid.ColCount(); ++c)
    setColumnWidth(c, grid.ColWidths(c));
  for (int r = 0; r < grid.RowCount(); ++r)
    setRowHeight(r, grid.RowHeights(r));
}

void TEnhancedStrGridView::SetDefaultSizes(int ColWidth, int RowHeight) {
  TEnhancedStrGrid& grid = FModel->Grid();
  grid.DefaultColWidth = ColWidth;
  grid.DefaultRowHeight = RowHeight;
  for (int c = 0; c < grid.ColCount(); ++c)
    grid.SetColWidth(c, ColWidth);
  for (int r = 0; r < grid.RowCount(); ++r)
    grid.SetRowHeight(r, RowHeight);
  ApplySizes();
}

void TEnhancedStrGridView::mouseReleaseEvent(QMouseEvent* Event) {
  QTableView::mouseReleaseEvent(Event);
  const QModelIndex index = indexAt(Event->position().toPoint());
  if (!index.isValid()) return;
  // Row 0 serves as the header, since Qt's own headers are hidden. The sort changes the grid
  // without the model's knowledge, hence the Reload().
  if (AlowMouseSort && (Event->modifiers() & Qt::ShiftModifier) && index.row() == 0) {
    FModel->Grid().SortByColumn(index.column(), true);
    FModel->Reload();
  }
}

void TEnhancedStrGridView::keyPressEvent(QKeyEvent* Event) {
  // While a cell is being edited the key goes on to the base class, so the selection is not
  // emptied.
  if (Event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState &&
      FModel->Editable) {
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
      FModel->setData(index, QString(), Qt::EditRole);
    return;
  }
  QTableView::keyPressEvent(Event);
}

bool TEnhancedStrGridView::viewportEvent(QEvent* Event) {
  // The event ends here, so CellHint texts do not show while AlowContentHints is on.
  if (Event->type() == QEvent::ToolTip && AlowContentHints) {
    auto* help = static_cast<QHelpEvent*>(Event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid())
      QToolTip::showText(help->globalPos(),
                         QString::fromStdString(FModel->Grid().Cells(index.column(), index.row())),
                         this);
    return true;
  }
  return QTableView::viewportEvent(Event);
}

} // namespace mixora
