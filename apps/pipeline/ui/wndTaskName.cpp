/*
 * Builds a small modal-style form in its constructor: two line edits above an OK and a Cancel
 * button, which end the dialog through accept and reject. The texts stay in the public edits, so
 * they can still be read after the dialog closes.
 */
#include "apps/pipeline/ui/wndTaskName.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pipeline {

TfrmTaskName::TfrmTaskName(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTaskName");
  setWindowTitle("Task details");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Qt takes opacity from 0.0 to 1.0; 235 of 255 gives about 0.92.
  setWindowOpacity(235.0 / 255.0);
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edtName = new QLineEdit(this);
  edtName->setObjectName("edtName");
  edtName->setMinimumWidth(280);
  edtDesc = new QLineEdit(this);
  edtDesc->setObjectName("edtDesc");
  form->addRow("Short task name", edtName);
  form->addRow("Task description", edtDesc);
  box->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  // Return in an edit presses the default button.
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  box->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  edtName->setFocus();
}

} // namespace pipeline
