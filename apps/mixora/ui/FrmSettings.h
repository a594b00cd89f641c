#pragma once
// The design window's small settings window: start of the optimized combinations, verbose log,
// interface refresh and the tables' font size.
#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace mixora {

class TfrmSettings : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSettings(QWidget* Parent = nullptr);
  QCheckBox* chkAutoStartOpt;
  QCheckBox* chkVerbose;
  QSpinBox* spnRefresh;
  QSpinBox* spnGridFont;
};

} // namespace mixora
