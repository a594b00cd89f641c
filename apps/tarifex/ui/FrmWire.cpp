#include "apps/tarifex/ui/FrmWire.h"

#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cvIniFile.h"

#include <QVBoxLayout>

namespace tarifex {

TfrmWire::TfrmWire(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmWire");
  setWindowTitle("Bank details");
  resize(520, 300);
  LogWire = new foundation::TRichLog(this);
  LogWire->setObjectName("LogWire");
  LogWire->setReadOnly(true);
  LogWire->setLineWrapMode(QTextEdit::WidgetWidth);
  LogWire->SetAutoScroll(false);
  LogWire->Clear();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(LogWire);
}

TfrmWire::~TfrmWire() {
  try {
    foundation::SaveFormToIni(this, false);
  } catch (...) {
    // A window going away must not throw; the INI routine reports its own errors.
  }
}

} // namespace tarifex
