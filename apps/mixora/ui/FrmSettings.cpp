/*
 * Builds the settings dialog entirely in its constructor: one group of check boxes and spin boxes
 * above an OK button. The controls themselves hold the settings, so an edit counts at once and
 * there is nothing to roll back. Qt parent ownership frees the widgets with the dialog.
 */
#include "apps/mixora/ui/FrmSettings.h"

#include "apps/mixora/ui/Controls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mixora {

TfrmSettings::TfrmSettings(QWidget* Parent) : QDialog(Parent) {
  setObjectName("frmSettings");
  setWindowTitle("Settings");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("General", this);
  auto* form = new QFormLayout(group);
  chkAutoStartOpt =
      NamedCheck(group, "chkAutoStartOpt", "Automatically start optimized combinations", true);
  chkVerbose = NamedCheck(group, "chkVerbose", "Verbose mode for Log");
  spnRefresh = new QSpinBox(group);
  spnRefresh->setObjectName("spnRefresh");
  // The range comes before the value because a spin box clamps to its current limits, 0 to 99 by
  // default; a starting value of 150 set first would end up as 99.
  spnRefresh->setRange(10, 9999);
  spnRefresh->setValue(99);
  spnRefresh->setToolTip(
      "Speed at which the interface is updated when CPU intensive operations are performed in "
      "\"Optimized combinations\".\nUse smaller values to refresh the interface often - this will "
      "slow down the task a bit.\nUse bigger values to refresh the interface rarely - this will "
      "allocate more time to the running task.");
  spnGridFont = new QSpinBox(group);
  spnGridFont->setObjectName("spnGridFont");
  spnGridFont->setRange(2, 77);
  spnGridFont->setValue(8);
  spnGridFont->setToolTip("Font size for 'Taxonomy' and 'Mismatch' table");
  // The check boxes carry their own text, so each spans the whole row without a label.
  form->addRow(chkAutoStartOpt);
  form->addRow(chkVerbose);
  form->addRow("Interface refresh time:", spnRefresh);
  form->addRow("Table font size:", spnGridFont);
  layout->addWidget(group);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOK");
  // Hiding keeps the dialog and its values alive, but unlike accept() it emits no accepted()
  // signal to wait for.
  connect(ok, &QPushButton::clicked, this, &QWidget::hide);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

} // namespace mixora
