#pragma once
// Storing and restoring whole windows in the program's INI file: position, size, state, font
// and the values of the controls they hold.
//
// Layout: a window's own values lie in the section named after the window (its objectName):
// "Top", "Left", "Width", "Height", "WindowState" (0 normal, 1 minimised, 2 maximised), its font
// under the prefix "FormFont" and, for the main window only, "LastUsedFolder". A control's value
// lies in the section of its owner (the window, or the TFrame it sits in) under the control's
// objectName. The controls a window owns are its child widgets and actions, except the parts
// of compound controls, Qt's own inner widgets and other windows.
#include "foundation/ccINIFile.h"
#include "foundation/ui/ccAppDataUi.h"

#include <QFont>

#include <functional>
#include <memory>
#include <string>

class QObject;
class QWidget;

namespace foundation {

// A font under a key prefix: keys P (empty), P+"Name", P+"CharSet", P+"Color", P+"Size",
// P+"Style". The colour is the text colour; clWindowText stands for the palette's own.
void WriteFont(TQuarnIniFile& ini, const std::string& ident, const QFont& font, TColor color);
// False when P+"Name" is missing; else the font (defaults "Arial", 8 points, no style).
bool ReadFont(const TQuarnIniFile& ini, const std::string& ident, QFont& font, TColor& color);

// A form's "WindowState" value: 0 normal, 1 minimised, 2 maximised (maximised wins).
int StoredWindowState(const QWidget& Form);
// Puts a stored "WindowState" value back on the form, keeping its other state flags.
void RestoreWindowState(QWidget& Form, int Stored);

class TQuarnIniFileVcl : public TQuarnIniFile {
public:
  TQuarnIniFileVcl(const std::string& SectionName, const std::string& ForcedPath = "");

  // Kept for the windows that set it; Qt windows have no position mode to warn about.
  bool ShowPositionWarn = true;

  // The window itself, then (unless PosOnly) every control it owns.
  void SaveForm(QWidget* Form, bool PosOnly);
  void LoadForm(QWidget* Form, bool PosOnly);
  // The supported controls directly inside a container.
  void WriteGroup(QWidget* WinCtrl);
  void ReadGroup(QWidget* WinCtrl);

  virtual bool IsSupported(const QObject* Comp) const;
  // True when the component was stored or restored. A component without a name raises.
  virtual bool WriteComp(QObject* Comp);
  virtual bool ReadComp(QObject* Comp);

  // The section a control's value lies in: the name of its frame or window.
  static std::string OwnerSection(const QObject* Comp);
  static std::string NameOf(const QObject* Comp);
  static std::string ClassNameOf(const QObject* Comp);

protected:
  // Visits the stored controls a container owns (frames are walked, not visited); with
  // recursive, also those inside its plain containers, tabs, splitters and frames.
  void WalkOwned(QObject* parent, bool recursive, const std::function<void(QObject*)>& visit);
  void WriteFormValues(QWidget* Form);
  void ReadFormValues(QWidget* Form);
};

// The form routines with the INI class and the error report as parameters.
using TIniFactory = std::function<std::unique_ptr<TQuarnIniFileVcl>(const std::string& section)>;
using TIniErrorReport = std::function<void(const std::string& message)>;
void SaveFormWith(const TIniFactory& makeIni, const TIniErrorReport& report, QWidget* Form,
                  bool PosOnly);
void LoadFormWith(const TIniFactory& makeIni, const TIniErrorReport& report, QWidget* Form,
                  bool PosOnly);

// Saves a window; refuses (saves nothing) for the main window while the program is still
// starting. INI-file errors are reported on the debug output.
void SaveFormToIniVcl(QWidget* Form, bool PosOnly);
// Gives the window the main window's font, restores it and keeps it on the screen.
void LoadFormFromIniVcl(QWidget* Form, bool PosOnly);

} // namespace foundation
