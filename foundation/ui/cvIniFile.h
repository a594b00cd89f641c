#pragma once
// Form storage that also knows the library's own controls: the path edit, the split, float and
// delayed spin edits, the file list and the log-verbosity track bar. Errors of the INI file go
// to the log window.
#include "foundation/ui/ccINIFileVcl.h"

namespace foundation {

class TQuarnIniFileEx : public TQuarnIniFileVcl {
public:
  using TQuarnIniFileVcl::TQuarnIniFileVcl;

  bool IsSupported(const QObject* Comp) const override;
  // The inherited handling first; then the library's controls. A supported control that
  // neither layer stores raises "Unsupported control: <class>, <name>".
  bool WriteComp(QObject* Comp) override;
  bool ReadComp(QObject* Comp) override;
};

void SaveFormToIni(QWidget* Form, bool PosOnly);
void LoadFormFromIni(QWidget* Form, bool PosOnly);

} // namespace foundation
