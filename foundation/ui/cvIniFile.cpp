/*
 * Carries the values of a form's controls to and from an INI file, adding the library's own
 * controls to those the base class handles. SaveFormToIni and LoadFormFromIni pass MakeExIni and
 * ReportToLog to the shared form routines as the storage factory and the error sink. WriteComp and
 * ReadComp both try the base class first and must build the same section and key from OwnerSection
 * and NameOf, or a saved value is not found again.
 */
#include "foundation/ui/cvIniFile.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/FormLog.h"
#include "foundation/ui/clRichLogTrack.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvFloatSpinEdit.h"
#include "foundation/ui/cvPathEdit.h"
#include "foundation/ui/cvSpinEdit.h"
#include "foundation/ui/cvSpinEditDelayed.h"

#include <QSlider>

#include <filesystem>
#include <stdexcept>

namespace foundation {

namespace {

// A class derived from T matches too, and a null object gives false.
template <class T> bool Is(const QObject* object) { return qobject_cast<const T*>(object); }

bool IsLibraryControl(const QObject* comp) {
  return Is<TQuarnSpinEditSplit>(comp) || Is<TQuarnPathEdit>(comp) || Is<TFloatSpinEdit>(comp) ||
         Is<TQuarnFileList>(comp) || Is<TRichLogTrckbr>(comp) || Is<TQuarnSpinEditD>(comp);
}

[[noreturn]] void RaiseUnsupported(const QObject* comp) {
  throw std::logic_error("Unsupported control: " + TQuarnIniFileVcl::ClassNameOf(comp) + ", " +
                         TQuarnIniFileVcl::NameOf(comp));
}

} // namespace

bool TQuarnIniFileEx::IsSupported(const QObject* Comp) const {
  return TQuarnIniFileVcl::IsSupported(Comp) || IsLibraryControl(Comp);
}

bool TQuarnIniFileEx::WriteComp(QObject* Comp) {
  if (TQuarnIniFileVcl::WriteComp(Comp)) return true;
  const std::string section = OwnerSection(Comp);
  const std::string key = NameOf(Comp);
  if (auto* path = qobject_cast<TQuarnPathEdit*>(Comp))
    WriteString(section, key, path->Path());
  else if (auto* split = qobject_cast<TQuarnSpinEditSplit*>(Comp))
    WriteInteger(section, key, split->Value());
  else if (auto* spin = qobject_cast<TFloatSpinEdit*>(Comp))
    WriteFloat(section, key, spin->Value());
  else if (auto* track = qobject_cast<TRichLogTrckbr*>(Comp))
    WriteInteger(section, key, track->TrackBar()->value());
  else
    RaiseUnsupported(Comp);
  return true;
}

bool TQuarnIniFileEx::ReadComp(QObject* Comp) {
  // The result is kept instead of returned at once: a delayed spin edit that the base class has
  // just filled must still have its timer stopped below.
  const bool handled = TQuarnIniFileVcl::ReadComp(Comp);
  const std::string section = OwnerSection(Comp);
  const std::string key = NameOf(Comp);
  const bool stored = platform::IniFile::ValueExists(section, key);
  // A delayed spin edit given its stored value reports no change later.
  if (auto* delayed = qobject_cast<TQuarnSpinEditD*>(Comp); delayed && stored) delayed->StopTimer();
  // Without a stored value the control keeps its present state, and that counts as success. An
  // unsupported control therefore raises on loading only when the file has an entry for it.
  if (handled || !stored) return true;
  if (auto* track = qobject_cast<TRichLogTrckbr*>(Comp))
    track->TrackBar()->setValue(ReadInteger(section, key, track->TrackBar()->value()));
  else if (auto* spin = qobject_cast<TFloatSpinEdit*>(Comp))
    spin->SetValue(ReadFloat(section, key, spin->Value()));
  else if (auto* split = qobject_cast<TQuarnSpinEditSplit*>(Comp))
    split->SetValue(ReadInteger(section, key, split->Value()));
  else if (auto* path = qobject_cast<TQuarnPathEdit*>(Comp))
    path->SetPath(ReadString(section, key, TAppData::CurFolder()));
  else if (auto* list = qobject_cast<TQuarnFileList*>(Comp)) {
    const std::string file = ReadString(section, key, "");
    std::error_code ec;
    // With the error_code overload a bad path gives false instead of an exception, so a file
    // deleted since the last save leaves the list as it is.
    if (std::filesystem::is_regular_file(file, ec)) list->SetFileName(file);
  } else
    RaiseUnsupported(Comp);
  return true;
}

namespace {

std::unique_ptr<TQuarnIniFileVcl> MakeExIni(const std::string& section) {
  return std::make_unique<TQuarnIniFileEx>(section);
}

// Falls back to Qt's warning output while there is no log window, so an error raised before the
// window exists still shows up somewhere.
void ReportToLog(const std::string& message) {
  if (LogWindow())
    LogError(message);
  else
    qWarning("%s", message.c_str());
}

} // namespace

void SaveFormToIni(QWidget* Form, bool PosOnly) {
  SaveFormWith(MakeExIni, ReportToLog, Form, PosOnly);
}

void LoadFormFromIni(QWidget* Form, bool PosOnly) {
  LoadFormWith(MakeExIni, ReportToLog, Form, PosOnly);
}

} // namespace foundation
