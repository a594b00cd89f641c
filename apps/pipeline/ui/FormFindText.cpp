/*
 * Shows a small tool window that passes the typed text and the case option to the grid's own
 * search. The grid is borrowed and must outlive any search. The window's place and text go through
 * the INI file between runs, while the case option starts unticked each time.
 */
#include "apps/pipeline/ui/FormFindText.h"

#include "apps/pipeline/ui/TorvaneGrid.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation/ccCore.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pipeline {

TfrmFindText::TfrmFindText(TTorvaneGrid* Grid, QWidget* parent)
    : QWidget(parent, Qt::Tool), FGrid(Grid) {
  setObjectName("frmFindText");
  setWindowTitle("Find text");
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel("Text to find:", this));
  edtFindText = new QLineEdit(this);
  edtFindText->setObjectName("edtFindText");
  edtFindText->setMinimumWidth(240);
  box->addWidget(edtFindText);
  auto* row = new QHBoxLayout;
  chkFindSensit = new QCheckBox("Case sensitive", this);
  chkFindSensit->setObjectName("chkFindSensit");
  btnFindNext = new QPushButton("Find next", this);
  btnFindNext->setObjectName("btnFindNext");
  btnFindNext->setDefault(true);
  row->addWidget(chkFindSensit);
  row->addStretch();
  row->addWidget(btnFindNext);
  box->addLayout(row);
  connect(btnFindNext, &QPushButton::clicked, this, [this] { FindNext(); });
  // Enter in the edit has to be connected here: a default button reacts to Enter only inside a
  // QDialog, and this is a plain widget.
  connect(edtFindText, &QLineEdit::returnPressed, this, [this] { FindNext(); });

  const platform::IniFile ini(legacy::GetAppIniFileName(false));
  move(ini.ReadInteger("Find", "Left", 60), ini.ReadInteger("Find", "Top", 230));
  edtFindText->setText(QString::fromStdString(ini.ReadString("Find", "edtFindText", "")));
}

// This body runs before QWidget deletes the children, so the edit can still be read.
TfrmFindText::~TfrmFindText() {
  platform::IniFile ini(legacy::GetAppIniFileName(true));
  ini.WriteInteger("Find", "Top", y());
  ini.WriteInteger("Find", "Left", x());
  ini.WriteString("Find", "edtFindText", edtFindText->text().toStdString());
}

void TfrmFindText::FindNext() {
  if (edtFindText->text().isEmpty()) return;
  if (!FGrid->FindNext(edtFindText->text(), chkFindSensit->isChecked())) foundation::BeepError();
}

} // namespace pipeline
