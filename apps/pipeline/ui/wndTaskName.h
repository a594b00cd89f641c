#pragma once
// "Task details": the name and description under which the current tasks are saved as a
// predefined pipeline.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pipeline {

class TfrmTaskName : public QDialog {
  Q_OBJECT
public:
  explicit TfrmTaskName(QWidget* parent = nullptr);

  QLineEdit* edtName;
  QLineEdit* edtDesc;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

} // namespace pipeline
