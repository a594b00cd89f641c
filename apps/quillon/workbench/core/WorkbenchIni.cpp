/*
 * One table of keys, built on first use, drives both directions: loading starts from its defaults
 * and overlays what the file holds, and saving walks it in order and writes a value for every
 * entry. Normalise decides whether text from the file counts, and gives it one spelling per kind.
 * Between the two, values travel as text in a map keyed by IniId.
 */
#include "apps/quillon/workbench/core/WorkbenchIni.h"

#include "platform/IniFile.h"

#include <filesystem>
#include <mutex>

namespace quillon {
namespace {

// All items of one call share a section and a kind, and they are appended in the order given. That
// is why a section whose kinds alternate takes several calls in BuildKeys.
void AddKeys(std::vector<RIniKey>& Keys, const std::string& Section, TIniKind Kind,
             std::initializer_list<std::pair<const char*, const char*>> Items) {
  for (const auto& [key, value] : Items)
    Keys.push_back({Section, key, Kind, value});
}

// The position of an entry here is its position in writing. Defaults go into the value map without
// passing through Normalise, so they must already be in the form their kind expects. A key meant
// for a control must be spelled like the object name of that control.
std::vector<RIniKey> BuildKeys() {
  std::vector<RIniKey> k;
  AddKeys(k, "Form", ikBool, {{"wsMaximized", "0"}});
  AddKeys(k, "Form", ikInt, {{"Top", "50"}, {"Left", "50"}, {"Width", "1300"}, {"Height", "900"}});
  AddKeys(k, "File", ikText, {{"LastFile", ""}, {"LastFolder", ""}});
  AddKeys(k, "Settings", ikInt,
          {{"spnBufferSizeR", "320"}, {"spnBufferSizeW", "512"}, {"spnBufMaxSeq", "42000"}});
  AddKeys(k, "Settings", ikBool,
          {{"chkCompactFsq", "1"}, {"chkLoadLast", "0"}, {"chkShowMem", "1"}});
  AddKeys(k, "Settings", ikInt, {{"pgCntrl", "0"}, {"pgCntrl2", "0"}, {"spnRefreshEvery", "3000"}});
  AddKeys(k, "Settings", ikBool, {{"chkMakeBeep", "1"}, {"chkTakeSurvey", "1"}});
  AddKeys(k, "LeftPanel", ikInt, {{"pnlExplorer", "300"}, {"FilterBox", "0"}});
  AddKeys(k, "LeftPanel", ikBool, {{"fldExplorer", "0"}, {"fldEncode", "0"}, {"fldLog", "0"}});
  AddKeys(k, "Lister", ikInt,
          {{"ColName", "220"},
           {"ColLength", "30"},
           {"ColAvQual", "20"},
           {"ColChroma", "80"},
           {"ColBases", "1900"},
           {"ColAvQual2", "20"},
           {"ColLength2", "20"},
           {"spnRowHeight", "15"}});
  AddKeys(k, "OverRep", ikInt,
          {{"Column0", "600"},
           {"Column1", "42"},
           {"Column2", "42"},
           {"Column3", "42"},
           {"Column4", "49"}});
  // The same ten names serve two sections, GraphFld for the fold state and GraphHght for the
  // height.
  static const char* const kFolds[] = {"fldGraph0", "fldGraph1", "fldGraph2", "fldGraph3",
                                       "fldGraph4", "fldGraph5", "fldGraph6", "fldGraph7",
                                       "fldGraph8", "fldGraph9"};
  // Heights match the names by index: fldGraph3 gets the fourth entry, "320". The loop below runs
  // to 10, so both arrays need that many entries.
  static const char* const kHeights[] = {"120", "200", "200", "320", "320",
                                         "200", "200", "200", "200", "210"};
  // All fold states are added before the first height, which keeps each section in one block.
  for (const char* fold : kFolds)
    k.push_back({"GraphFld", fold, ikBool, "0"});
  for (int i = 0; i < 10; ++i)
    k.push_back({"GraphHght", kFolds[i], ikInt, kHeights[i]});
  AddKeys(k, "GraphChk", ikBool,
          {{"chkGraph1", "1"},
           {"chkGraph2", "1"},
           {"chkGraph3", "1"},
           {"chkGrPerBsCont", "1"},
           {"chkPerSeqGC", "1"},
           {"chkGraph6", "1"},
           {"chkGraph7", "1"},
           {"chkGraph8", "1"}});
  AddKeys(k, "Filtering", ikBool, {{"chkSkipSamples", "0"}});
  AddKeys(k, "Filtering", ikInt,
          {{"spnCutNReads2", "5"},
           {"spnCutAvQv", "16"},
           {"spnLongReads", "350"},
           {"spnAdaptorDel", "1"},
           {"spnAdaptorMism", "1"},
           {"spnPoly", "5"},
           {"spnShortReads", "25"},
           {"spnLowComplex", "50"}});
  // Radio buttons are stored as separate booleans, one key per button. The defaults should set one
  // of a group, as with radCutNReads1 at "0" and radCutNReads2 at "1".
  AddKeys(k, "Filtering", ikBool,
          {{"chkTrimPoly", "0"},
           {"chkCutShortReads", "1"},
           {"chkCutLongReads", "0"},
           {"chkCutReadsQV", "0"},
           {"chkCutNreads", "0"},
           {"radCutNReads1", "0"},
           {"radCutNReads2", "1"},
           {"chkCutLowComplex", "1"}});
  AddKeys(k, "Filtering", ikInt, {{"spnCutGCOver", "85"}, {"spnCutGCUnder", "15"}});
  AddKeys(k, "Filtering", ikBool, {{"chkCutGcPercent", "0"}});
  // A fraction needs the float kind; as an integer, "0.2" could not keep its value.
  AddKeys(k, "Filtering", ikFloat, {{"spnOverrep", "0.2"}});
  AddKeys(k, "Filtering", ikInt, {{"spnMaxUniqueSeq", "8000"}});
  AddKeys(k, "TrimEng", ikInt,
          {{"spnGoodBasesNr", "63"}, {"spnWindLength", "14"}, {"spnQVTreshold", "20"}});
  AddKeys(k, "TrimEng", ikBool,
          {{"chkTrimEnds", "0"}, {"radQvClipCustom", "1"}, {"radQvClipSFF", "0"}});
  AddKeys(k, "Adaptor", ikBool, {{"radAdaptCutFrom", "0"}});
  AddKeys(k, "Adaptor", ikInt, {{"spnAdaptCutFrom", "400"}});
  AddKeys(k, "Adaptor", ikBool, {{"radCutBases", "0"}});
  AddKeys(k, "Adaptor", ikInt, {{"spnCutBasesNo", "10"}, {"cmbCutBases", "0"}});
  AddKeys(k, "Adaptor", ikBool,
          {{"chkDetectAdapt", "0"}, {"chkAdaptorFast", "1"}, {"chkAdaptorSlow", "0"}});
  AddKeys(k, "Adaptor", ikInt, {{"cmbAdaptorFltr", "0"}, {"cmbAdaptorPos", "0"}});
  AddKeys(k, "Adaptor", ikBool,
          {{"chkAdaptorRC", "0"},
           {"chkBarcodeRC", "0"},
           {"radAdaptClipSFF", "0"},
           {"radAdaptClipCstm", "1"}});
  // radAutoDetect is the one set by default. If all seven were "0", no button would be turned on
  // from here, and SelectedEncoding throws when it finds no choice.
  AddKeys(k, "Encoding", ikBool,
          {{"radSolexa", "0"},
           {"radIllumina10", "0"},
           {"radIllumina13", "0"},
           {"radIllumina15", "0"},
           {"radIllumina18", "0"},
           {"radSanger", "0"},
           {"radAutoDetect", "1"}});
  AddKeys(k, "Multiplex", ikInt, {{"spnMplexMism", "1"}, {"spnMplexDels", "2"}});
  AddKeys(k, "Multiplex", ikBool,
          {{"radMplexFast", "1"}, {"radMplexSlow", "0"}, {"chkClipBarCode", "0"}});
  AddKeys(k, "Multiplex", ikInt, {{"cmbBarcodePos", "0"}});
  AddKeys(k, "Multiplex", ikBool, {{"radSplitCustom", "1"}, {"radSplitIllum", "0"}});
  AddKeys(k, "Multiplex", ikInt, {{"spnSlack", "6"}});
  AddKeys(k, "FormatConv", ikBool,
          {{"radSaveSff", "0"}, {"radSaveFasta", "1"}, {"radSaveFastQ", "0"}});
  AddKeys(k, "Cutter", ikInt,
          {{"spnKeepFrom", "1"}, {"spnKeepTo", "100000"}, {"edtSplitBlock", "100000"}});
  AddKeys(k, "Cutter", ikBool, {{"radCutFromTo", "0"}, {"radCutBlocks", "1"}});
  AddKeys(k, "OverrepSeq", ikFloat, {{"spnOverHighCut", "1"}});
  AddKeys(k, "OverrepSeq", ikBool, {{"chkOverHighCut", "1"}, {"chkOverContaLst", "1"}});
  return k;
}

// A value as its kind reads it; false when it does not.
bool Normalise(TIniKind Kind, const std::string& Text, std::string& Value) {
  // Value is written just when the text is accepted, so a caller must look at it only after true.
  switch (Kind) {
  case ikText:
    Value = Text;
    return true;
  // Both kinds are read as a 64-bit integer. For a boolean any non-zero number counts as true, so
  // "7" becomes "1".
  case ikBool:
  case ikInt: {
    int64_t number = 0;
    if (!platform::IniFile::TextToInt64(Text, number)) return false;
    Value = Kind == ikBool ? (number != 0 ? "1" : "0") : std::to_string(number);
    return true;
  }
  case ikFloat:
    // std::stod throws on text without a number and on one out of range; both end in false.
    try {
      size_t used = 0;
      const double number = std::stod(Text, &used);
      // std::stod stops at the first character it cannot use. For "0.2x" it uses 3 of 4
      // characters, and the text is refused rather than read as 0.2.
      if (used != Text.size()) return false;
      Value = platform::IniFile::FloatToText(number);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

} // namespace

// Returns a reference to one static table, so callers do not own it, and the reference stays valid
// between calls.
const std::vector<RIniKey>& WorkbenchIniKeys(const std::string& DocumentsFolder) {
  static std::mutex lock;
  static std::vector<RIniKey> keys;
  std::lock_guard guard(lock);
  // The table is built on the first call; later calls find it filled and keep its entries.
  if (keys.empty()) keys = BuildKeys();
  // The default of LastFolder is set anew on every call, so it follows the folder passed last.
  // Code that shares the table should pass the same folder each time.
  for (RIniKey& key : keys)
    if (key.Section == "File" && key.Key == "LastFolder") key.Default = DocumentsFolder;
  return keys;
}

// The result holds an entry for every key, which lets later readers look one up without expecting
// a gap.
TIniValues WorkbenchIniDefaults(const std::string& DocumentsFolder) {
  TIniValues values;
  for (const RIniKey& key : WorkbenchIniKeys(DocumentsFolder))
    values[IniId(key.Section, key.Key)] = key.Default;
  return values;
}

// Values from the file replace defaults one by one, so a bad entry costs just itself: "0.2x" for
// spnOverrep leaves the default "0.2". Keys in the file that the table lacks do not reach the
// result.
TIniValues LoadWorkbenchIni(const std::filesystem::path& File, const std::string& DocumentsFolder) {
  TIniValues values = WorkbenchIniDefaults(DocumentsFolder);
  platform::IniFile ini(File);
  for (const RIniKey& key : WorkbenchIniKeys(DocumentsFolder)) {
    // Asking for existence first tells a missing key from one stored empty. An empty LastFolder in
    // the file therefore stays empty instead of becoming the documents folder.
    if (!ini.ValueExists(key.Section, key.Key)) continue;
    std::string value;
    if (Normalise(key.Kind, ini.ReadString(key.Section, key.Key, ""), value))
      values[IniId(key.Section, key.Key)] = value;
  }
  return values;
}

// Values may be incomplete, but extra entries in it are not written, because the loop follows the
// table.
bool SaveWorkbenchIni(const std::filesystem::path& File, const TIniValues& Values,
                      const std::string& DocumentsFolder, std::string& Error) {
  std::error_code ec;
  // This overload reports through ec instead of throwing. The outcome is judged by ini.Save() at
  // the end.
  std::filesystem::create_directories(File.parent_path(), ec);
  platform::IniFile ini(File);
  for (const RIniKey& key : WorkbenchIniKeys(DocumentsFolder)) {
    const auto found = Values.find(IniId(key.Section, key.Key));
    std::string value = found == Values.end() ? key.Default : found->second;
    // Floats are brought to the INI form once more, since a caller may have spelled them
    // differently. Text that is no number is written as it stands, and the other kinds are not
    // checked here.
    if (key.Kind == ikFloat) {
      std::string normal;
      if (Normalise(ikFloat, value, normal)) value = normal;
    }
    ini.WriteString(key.Section, key.Key, value);
  }
  if (ini.Save()) return true;
  Error = ini.LastError();
  return false;
}

} // namespace quillon
