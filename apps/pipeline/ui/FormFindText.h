#pragma once
// "Find text": searches the results grid for a text from the cell after the current one.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pipeline {

class TTorvaneGrid;

class TfrmFindText : public QWidget {
  Q_OBJECT
public:
  // Reads its place and last text from the INI section "Find".
  explicit TfrmFindText(TTorvaneGrid* Grid, QWidget* parent = nullptr);
  // Writes Top, Left and the text back.
  ~TfrmFindText() override;

  // Selects the next cell holding the text; the error beep when none does.
  void FindNext();

  QLineEdit* edtFindText;
  QCheckBox* chkFindSensit;
  QPushButton* btnFindNext;

private:
  TTorvaneGrid* FGrid;
};

} // namespace pipeline
