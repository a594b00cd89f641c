#pragma once
// The enhanced string grid on screen: a table view over a TEnhancedStrGrid, with its fixed rows
// and columns shaded, cell colours from an optional rule, editing, Shift+click on the header row
// to sort by a column, and hints with the cell's text.
#include "apps/mixora/EnhancedStrGrid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include <functional>

namespace mixora {

class TGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TGridModel(TEnhancedStrGrid& Grid, QObject* Parent = nullptr)
      : QAbstractTableModel(Parent), FGrid(&Grid) {}
  void SetGrid(TEnhancedStrGrid& Grid);
  TEnhancedStrGrid& Grid() const { return *FGrid; }
  // Call after the grid changed behind the model's back.
  void Reload();
  std::function<QColor(int Col, int Row)> CellColour;
  std::function<QString(int Col, int Row)> CellHint;
  bool Editable = true;

  int rowCount(const QModelIndex& = {}) const override { return FGrid->RowCount(); }
  int columnCount(const QModelIndex& = {}) const override { return FGrid->ColCount(); }
  QVariant data(const QModelIndex& Index, int Role) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

private:
  TEnhancedStrGrid* FGrid;
};

class TEnhancedStrGridView : public QTableView {
  Q_OBJECT
public:
  TEnhancedStrGridView(TEnhancedStrGrid& Grid, QWidget* Parent = nullptr);
  TGridModel& Model() const { return *FModel; }
  bool AlowMouseSort = false;
  bool AlowContentHints = false;
  // Applies the grid's column widths and row heights to the view.
  void ApplySizes();
  void SetDefaultSizes(int ColWidth, int RowHeight);

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  // Delete empties the selected cells.
  void keyPressEvent(QKeyEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;

private:
  TGridModel* FModel;
};

} // namespace mixora
