/*
 * Builds a five-tab window of search settings and converts between its controls and a TBlastParams
 * value, which holds combo box rows as indexes rather than texts. The constructor creates the
 * tabs, applies default parameters, then overlays the state from the INI file. Params() reads the
 * controls back for SaveIniFile() and Command(). Some lists depend on another choice (nucleotide
 * program, protein program, matrix), so they must be refilled before a stored row is selected in
 * them. Two group boxes exist once and are moved between the TBlastN and TBlastX tabs when the
 * current tab changes.
 */
#include "apps/pipeline/ui/FormEBlast2.h"

#include "apps/pipeline/TaskBlast.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace pipeline {
namespace {

// The order of Entries matters beyond display: Params() stores the row number, so reordering a
// list changes the meaning of saved settings. An empty list gives a combo without a selection, to
// be filled later by FillGapCosts() or FillNtDependents().
QComboBox* Combo(QWidget* Parent, const char* Name, const std::vector<std::string>& Entries) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(Name);
  // Long entries must not widen a column past the window.
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // With the policy above, the width hint comes from this count of 12 characters and not from the
  // longest entry.
  c->setMinimumContentsLength(12);
  for (const std::string& e : Entries)
    c->addItem(QString::fromStdString(e));
  return c;
}

// Same as the string version, but takes the Caption of each choice and reads it as UTF-8. Because
// both overloads accept a vector, callers with no entries yet must write the element type; a bare
// {} would be ambiguous.
QComboBox* Combo(QWidget* Parent, const char* Name, const std::vector<TBlastChoice>& Entries) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(Name);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->setMinimumContentsLength(12);
  for (const TBlastChoice& e : Entries)
    c->addItem(QString::fromUtf8(e.Caption));
  return c;
}

QCheckBox* Check(QWidget* Parent, const char* Name, const char* Caption) {
  auto* c = new QCheckBox(Caption, Parent);
  c->setObjectName(Name);
  return c;
}

// The box keeps values within 0 to 1000 and rounds them to three decimals, so setValue(0.0126)
// reads back as 0.013. Range and precision apply to loaded settings as much as to typed ones.
QDoubleSpinBox* Decimal(QWidget* Parent, const char* Name) {
  auto* s = new QDoubleSpinBox(Parent);
  s->setObjectName(Name);
  s->setRange(0, 1000);
  s->setSingleStep(0.1);
  s->setDecimals(3);
  // The C locale fixes the decimal separator to a point, whatever the language of the desktop.
  s->setLocale(QLocale::c());
  return s;
}

// The prompt is put in as real text, not as a placeholder, so text() would return it like a typed
// query. SetParams() replaces it with the stored query before the constructor ends.
QLineEdit* Entrez(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(kEntrezPrompt, Parent);
  e->setObjectName(Name);
  return e;
}

// Replaces the whole list, so an earlier selection is lost and Index becomes the new one. Index is
// passed on unchecked and must be a row of Costs; to restore a stored row, call Select()
// afterwards.
void FillGapCosts(QComboBox* Combo, const std::vector<TGapCost>& Costs, int Index) {
  Combo->clear();
  for (const TGapCost& c : Costs)
    Combo->addItem(QString::fromStdString(GapCostText(c)));
  Combo->setCurrentIndex(Index);
}

// Guards against stored rows that don't fit the current list: row 7 in a list of five entries
// selects row 0. An empty combo stays without a selection.
void Select(QComboBox* Combo, int Index) {
  Combo->setCurrentIndex(Index >= 0 && Index < Combo->count() ? Index : 0);
}

// Parameters hold the row, not the size: row 0 stands for word size 2 and row 1 for word size 3.
const std::vector<std::string>& ProteinWordSizes() {
  static const std::vector<std::string> list = {"2", "3"};
  return list;
}

// The object name is optional and is set only when one is given.
QGroupBox* Group(QWidget* Parent, const char* Caption, const char* Name = "") {
  auto* g = new QGroupBox(Caption, Parent);
  if (*Name) g->setObjectName(Name);
  return g;
}

// The masking choices the protein searches share; Suffix names the tab's controls.
QGroupBox* MaskingGroup(QWidget* Tab, const std::string& Suffix, QCheckBox*& LowComplexity,
                        QCheckBox*& LookUpTableOnly, QCheckBox*& LowerCase) {
  // The three boxes are returned through the reference parameters, which the callers bind to their
  // own members; the tab owns the group and the group owns the boxes.
  auto* filters = Group(Tab, "Filters and Masking");
  auto* ff = new QVBoxLayout(filters);
  // The joined name is a temporary that lives until the end of the statement. That is long enough,
  // because setObjectName() makes its own QString from it.
  LowComplexity = Check(filters, ("chkLowComplReg" + Suffix).c_str(), "Low complexity regions");
  LookUpTableOnly =
      Check(filters, ("chkLookUpTable" + Suffix).c_str(), "Mask for lookup table only");
  LowerCase = Check(filters, ("chkLowerCaseLetters" + Suffix).c_str(), "Mask lower case letters");
  ff->addWidget(LowComplexity);
  ff->addWidget(LookUpTableOnly);
  ff->addWidget(LowerCase);
  ff->addStretch();
  return filters;
}

} // namespace

// The order of the steps matters. All controls must exist before SetParams() touches them, and the
// defaults go in before LoadIniFile(), which does nothing when there is no INI file name.
TfrmBlastParam::TfrmBlastParam(std::string IniFile, QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      FIniFile(std::move(IniFile)) {
  setObjectName("frmBlastParam");
  setWindowTitle("Blast Programs");
  setMinimumSize(960, 409);
  auto* box = new QVBoxLayout(this);
  pgBlastParam = new QTabWidget(this);
  pgBlastParam->setObjectName("pgBlastParam");
  box->addWidget(pgBlastParam);
  tabBlastN = BuildNucleotideTab();
  tabBlastP = BuildProteinTab();
  tabBlastX = BuildBlastXTab();
  // Sets tabTBlastN and tabTBlastX itself, so both are valid when they are added below.
  BuildTranslatedTabs();
  // The order of these five calls is a contract: ShowProgramTab() casts TBlastType to a tab index,
  // and the INI file stores the active tab as the same number.
  pgBlastParam->addTab(tabBlastN, "Nucleotide Blast");
  pgBlastParam->addTab(tabBlastP, "Protein Blast");
  pgBlastParam->addTab(tabBlastX, "BlastX");
  pgBlastParam->addTab(tabTBlastN, "TBlastN");
  pgBlastParam->addTab(tabTBlastX, "TBlastX");
  // Connected after the tabs are added, because adding the first tab already changes the current
  // index and would fire the handler too early.
  connect(pgBlastParam, &QTabWidget::currentChanged, this, [this] { pgBlastParamChange(); });
  SetParams(TBlastParams{});
  LoadIniFile();
  // Called explicitly because no signal comes when the stored tab is the one already current. It
  // also gives the two shared groups their first parent. If loading did switch to a translated
  // tab, this second call just puts them back in the same place.
  pgBlastParamChange();
}

// The controls can still be read here: child widgets are deleted by the QWidget base destructor,
// which runs after this body. A window that was closed before is not visible and was saved by
// closeEvent().
TfrmBlastParam::~TfrmBlastParam() {
  // A window that is still open at program end keeps its state too.
  if (isVisible()) SaveIniFile();
}

QWidget* TfrmBlastParam::BuildNucleotideTab() {
  auto* tab = new QWidget;
  tab->setObjectName("tabBlastN");
  auto* cols = new QHBoxLayout(tab);

  auto* search = Group(tab, "Enter Search Set");
  auto* sf = new QFormLayout(search);
  cmbDBNt = Combo(search, "cmbDBNt", NucleotideDatabases());
  edtEntrezNt = Entrez(search, "edtEntrezNt");
  sf->addRow("Database", cmbDBNt);
  sf->addRow("Entrez Query (Optional)", edtEntrezNt);
  auto* opt = Group(search, "Optimize for:");
  auto* ob = new QVBoxLayout(opt);
  radOptimizeHigh = new QRadioButton("Highly similar sequences\n(megablast)", opt);
  radOptimizeHigh->setObjectName("radOptimizeHigh");
  radOptimizeDisimilar =
      new QRadioButton("More dissimilar sequences\n(discontiguous megablast)", opt);
  radOptimizeDisimilar->setObjectName("radOptimizeDisimilar");
  radOptimizeLess = new QRadioButton("Somewhat similar sequences\n(blastn)", opt);
  radOptimizeLess->setObjectName("radOptimizeLess");
  // The three buttons share one parent, which makes them mutually exclusive without a button
  // group.
  for (QRadioButton* r : {radOptimizeHigh, radOptimizeDisimilar, radOptimizeLess}) {
    ob->addWidget(r);
    // Uses clicked, which setChecked() does not emit. With toggled, restoring settings in
    // SetParams() would run OptimizeClick() and reset choices as if the user had changed the
    // program.
    connect(r, &QRadioButton::clicked, this, [this] { OptimizeClick(); });
  }
  sf->addRow(opt);
  cols->addWidget(search, 4);

  auto* general = Group(tab, "General Parameters");
  auto* gf = new QFormLayout(general);
  cmbTgNoNt = Combo(general, "cmbTgNoNt", MaxTargetEntries());
  chkShortQueriesNt = Check(general, "chkShortQueriesNt",
                            "Automatically adjust parameters for short input sequences");
  spedtExpectThrNt = Decimal(general, "spedtExpectThrNt");
  // Left empty here, like the gap costs below; both lists depend on the chosen program and are
  // filled by FillNtDependents().
  cmbWordSizeNt = Combo(general, "cmbWordSizeNt", std::vector<std::string>{});
  gf->addRow("Max target sequences", cmbTgNoNt);
  gf->addRow(chkShortQueriesNt);
  gf->addRow("Expect threshold", spedtExpectThrNt);
  gf->addRow("Word size", cmbWordSizeNt);
  cmbMismScoresNt = Combo(general, "cmbMismScoresNt", MatchMismatchEntries());
  cmbgapCostsNt = Combo(general, "cmbgapCostsNt", std::vector<std::string>{});
  gf->addRow("Match/mismatch scores", cmbMismScoresNt);
  gf->addRow("Gap costs", cmbgapCostsNt);
  cols->addWidget(general, 5);

  auto* filters = Group(tab, "Filters and Masking");
  auto* ff = new QFormLayout(filters);
  chkLowComplRegNt = Check(filters, "chkLowComplRegNt", "Low complexity regions");
  chkSpeciesRepeats = Check(filters, "chkSpeciesRepeats", "Species-specific repeats for:");
  cmbSpecies = Combo(filters, "cmbSpecies", RepeatSpecies());
  chkLookUpTableNt = Check(filters, "chkLookUpTableNt", "Mask for lookup table only");
  // The user can't change this box; its state comes from SetParams() and is passed on unchanged by
  // Params().
  chkLookUpTableNt->setEnabled(false);
  chkLowerCaseLettersNt = Check(filters, "chkLowerCaseLettersNt", "Mask lower case letters");
  ff->addRow(chkLowComplRegNt);
  ff->addRow(chkSpeciesRepeats);
  ff->addRow(cmbSpecies);
  ff->addRow(chkLookUpTableNt);
  ff->addRow(chkLowerCaseLettersNt);
  cols->addWidget(filters, 3);
  return tab;
}

QWidget* TfrmBlastParam::BuildProteinTab() {
  auto* tab = new QWidget;
  tab->setObjectName("tabBlastP");
  auto* cols = new QHBoxLayout(tab);

  auto* search = Group(tab, "Enter Search Set");
  auto* sf = new QFormLayout(search);
  cmbDBProt = Combo(search, "cmbDBProt", ProteinDatabases());
  edtEntrezProt = Entrez(search, "edtEntrezProt");
  sf->addRow("Database", cmbDBProt);
  sf->addRow("Entrez Query (Optional)", edtEntrezProt);
  auto* prog = Group(search, "Program Selection");
  auto* pb = new QVBoxLayout(prog);
  radBlastP = new QRadioButton("BlastP (protein-protein BLAST)", prog);
  radBlastP->setObjectName("radBlastP");
  radPSIBlast = new QRadioButton("PSI-BLAST (Position-Specific Iterated BLAST)", prog);
  radPSIBlast->setObjectName("radPSIBlast");
  radPHIBlast = new QRadioButton("PHI-BLAST (Pattern Hit Initiated BLAST)", prog);
  radPHIBlast->setObjectName("radPHIBlast");
  // psiblast takes its pattern only from a file: not offered.
  radPHIBlast->setEnabled(false);
  radPHIBlast->setToolTip("Not available: PHI-BLAST needs a pattern file.");
  radDELTABlast = new QRadioButton("DELTA-BLAST (Domain Enh Lookup Time Accelerated BLAST)", prog);
  radDELTABlast->setObjectName("radDELTABlast");
  for (QRadioButton* r : {radBlastP, radPSIBlast, radPHIBlast, radDELTABlast})
    pb->addWidget(r);
  // As on the nucleotide tab, these handlers follow user clicks only, so SetParams() calls the
  // matching one itself.
  connect(radBlastP, &QRadioButton::clicked, this, [this] { radBlastPClick(); });
  connect(radPSIBlast, &QRadioButton::clicked, this, [this] { radPSIBlastClick(); });
  connect(radPHIBlast, &QRadioButton::clicked, this, [this] { radPHIBlastClick(); });
  connect(radDELTABlast, &QRadioButton::clicked, this, [this] { radDELTABlastClick(); });
  sf->addRow(prog);
  // The labels of this group are kept as members because the program handlers hide and show each
  // row's label together with its field.
  grpPHIBLASTOp = Group(search, "PSI/PHI/DELTA BLAST", "grpPHIBLASTOp");
  auto* phi = new QFormLayout(grpPHIBLASTOp);
  lblPSIThreshold = new QLabel("PSI-BLAST threshold", grpPHIBLASTOp);
  dedtPSIBLASTThreshold = Decimal(grpPHIBLASTOp, "dedtPSIBLASTThreshold");
  lblPHIPattern = new QLabel("PHI pattern", grpPHIBLASTOp);
  edtPHIPattern = new QLineEdit(grpPHIBLASTOp);
  edtPHIPattern->setObjectName("edtPHIPattern");
  phi->addRow(lblPSIThreshold, dedtPSIBLASTThreshold);
  phi->addRow(lblPHIPattern, edtPHIPattern);
  sf->addRow(grpPHIBLASTOp);
  cols->addWidget(search, 1);

  auto* general = Group(tab, "General Parameters");
  auto* gf = new QFormLayout(general);
  cmbtgNoProt = Combo(general, "cmbtgNoProt", MaxTargetEntries());
  chkShortQueriesProt = Check(general, "chkShortQueriesProt",
                              "Automatically adjust parameters for short input sequences");
  spedtExpectThrProt = Decimal(general, "spedtExpectThrProt");
  cmbWordSizeProt = Combo(general, "cmbWordSizeProt", ProteinWordSizes());
  cmbMatrixProt = Combo(general, "cmbMatrixProt", MatrixEntries());
  cmbgapCostsProt = Combo(general, "cmbgapCostsProt", std::vector<std::string>{});
  cmbCompAdjProt = Combo(general, "cmbCompAdjProt", CompAdjustEntries());
  lblCompAdjProt = new QLabel("Compositional adjustments", general);
  gf->addRow("Max target sequences", cmbtgNoProt);
  gf->addRow(chkShortQueriesProt);
  gf->addRow("Expect threshold", spedtExpectThrProt);
  gf->addRow("Word size", cmbWordSizeProt);
  gf->addRow("Matrix", cmbMatrixProt);
  gf->addRow("Gap Costs", cmbgapCostsProt);
  gf->addRow(lblCompAdjProt);
  gf->addRow(cmbCompAdjProt);
  // Gap costs depend on the matrix, so choosing another one rebuilds the list and preselects row
  // 4. The activated signal comes only from the user; code that sets the matrix must refill the
  // list itself, as SetParams() does.
  connect(cmbMatrixProt, qOverload<int>(&QComboBox::activated), this,
          [this](int m) { FillGapCosts(cmbgapCostsProt, MatrixGapCosts(m), 4); });
  cols->addWidget(general, 1);

  // The suffix completes the object names, for example "chkLowComplReg" plus "Prot" gives
  // "chkLowComplRegProt".
  cols->addWidget(
      MaskingGroup(tab, "Prot", chkLowComplRegProt, chkLookUpTableProt, chkLowerCaseLettersProt),
      1);
  return tab;
}

QWidget* TfrmBlastParam::BuildBlastXTab() {
  auto* tab = new QWidget;
  tab->setObjectName("tabBlastX");
  auto* cols = new QHBoxLayout(tab);
  auto* search = Group(tab, "Enter Search Set");
  auto* sf = new QFormLayout(search);
  cmbDBX = Combo(search, "cmbDBX", BlastXDatabases());
  edtEntrezX = Entrez(search, "edtEntrezX");
  sf->addRow("Database", cmbDBX);
  sf->addRow("Entrez Query (Optional)", edtEntrezX);
  auto* code = Group(search, "Genetic Code");
  auto* cb = new QVBoxLayout(code);
  cmbGenCodeX = Combo(code, "cmbGenCodeX", GeneticCodes(true));
  cb->addWidget(cmbGenCodeX);
  sf->addRow(code);
  cols->addWidget(search, 1);

  auto* general = Group(tab, "General Parameters");
  auto* gf = new QFormLayout(general);
  cmbTgNoX = Combo(general, "cmbTgNoX", MaxTargetEntries());
  spedtExpectThrX = Decimal(general, "spedtExpectThrX");
  cmbWordSizeX = Combo(general, "cmbWordSizeX", ProteinWordSizes());
  cmbMatrixX = Combo(general, "cmbMatrixX", MatrixEntries());
  cmbgapCostsX = Combo(general, "cmbgapCostsX", std::vector<std::string>{});
  gf->addRow("Max target sequences", cmbTgNoX);
  gf->addRow("Expect threshold", spedtExpectThrX);
  gf->addRow("Word size", cmbWordSizeX);
  gf->addRow("Matrix", cmbMatrixX);
  gf->addRow("Gap Costs", cmbgapCostsX);
  // Same rule as on the protein tab, but for this tab's own list: the two matrices are chosen
  // independently.
  connect(cmbMatrixX, qOverload<int>(&QComboBox::activated), this,
          [this](int m) { FillGapCosts(cmbgapCostsX, MatrixGapCosts(m), 4); });
  cols->addWidget(general, 1);

  cols->addWidget(MaskingGroup(tab, "X", chkLowComplRegX, chkLookUpTableX, chkLowerCaseLettersX),
                  1);
  return tab;
}

// Creates the two translated tabs and, apart from them, the two groups they share. The shared
// controls exist once, so a database or threshold chosen for one program also holds for the other.
QWidget* TfrmBlastParam::BuildTranslatedTabs() {
  // Both shared groups start without a parent. pgBlastParamChange() takes a null parent as the
  // sign that they were never placed, and from then on a tab owns them.
  grpSearchSetTr = Group(nullptr, "Choose Search Set", "grpSearchSetTr");
  auto* sf = new QFormLayout(grpSearchSetTr);
  cmbDBTrNtX = Combo(grpSearchSetTr, "cmbDBTrNtX", TranslatedDatabases());
  edtEntrezTrNtX = Entrez(grpSearchSetTr, "edtEntrezTrNtX");
  sf->addRow("Database", cmbDBTrNtX);
  sf->addRow("Entrez Query (Optional)", edtEntrezTrNtX);
  grpGenParamTrNt = Group(nullptr, "General parameters", "grpGenParamTrNt");
  auto* gf = new QFormLayout(grpGenParamTrNt);
  cmbTgNoTr = Combo(grpGenParamTrNt, "cmbTgNoTr", MaxTargetEntries());
  spedtExpectThrTr = Decimal(grpGenParamTrNt, "spedtExpectThrTr");
  cmbWordSizeTr = Combo(grpGenParamTrNt, "cmbWordSizeTr", ProteinWordSizes());
  gf->addRow("Max target sequences", cmbTgNoTr);
  gf->addRow("Expect threshold", spedtExpectThrTr);
  gf->addRow("Word size", cmbWordSizeTr);

  // Builds the three-column frame common to both tabs and hands back the two groups to be filled.
  // pgBlastParamChange() relies on this structure: column 0 must be a plain widget, and the
  // algorithm group must have a QVBoxLayout.
  auto makeTab = [](const char* Name, QGroupBox*& Algorithm, QWidget*& Filters) {
    auto* tab = new QWidget;
    tab->setObjectName(Name);
    auto* cols = new QHBoxLayout(tab);
    cols->addWidget(new QWidget(tab), 1); // the search set goes here
    Algorithm = Group(tab, "Algorithm parameters");
    auto* ab = new QVBoxLayout(Algorithm);
    // The stretch goes in first and stays last, since everything later is inserted at position 0;
    // it keeps the forms at the top.
    ab->addStretch();
    cols->addWidget(Algorithm, 1);
    Filters = Group(tab, "Filters and Masking");
    cols->addWidget(Filters, 1);
    return tab;
  };
  QWidget *filtersN = nullptr, *filtersX = nullptr;
  tabTBlastN = makeTab("tabTBlastN", FTrAlgorithmN, filtersN);
  tabTBlastX = makeTab("tabTBlastX", FTrAlgorithmX, filtersX);

  // The form is created without a parent; insertLayout() below hands it to the group's layout.
  auto* an = new QFormLayout;
  cmbMatrixTrNt = Combo(FTrAlgorithmN, "cmbMatrixTrNt", MatrixEntries());
  cmbgapCostsTrNt = Combo(FTrAlgorithmN, "cmbgapCostsTrNt", std::vector<std::string>{});
  cmbCompAdjTrNt = Combo(FTrAlgorithmN, "cmbCompAdjTrNt", CompAdjustEntries());
  an->addRow("Matrix", cmbMatrixTrNt);
  an->addRow("Gap Costs", cmbgapCostsTrNt);
  an->addRow(new QLabel("Compositional adjustments", FTrAlgorithmN));
  an->addRow(cmbCompAdjTrNt);
  // The cast holds because makeTab installed a QVBoxLayout. Inserting at 0 gives form, stretch;
  // when the shared parameters are later inserted at 0 too, the order becomes shared parameters,
  // form, stretch.
  static_cast<QVBoxLayout*>(FTrAlgorithmN->layout())->insertLayout(0, an);
  connect(cmbMatrixTrNt, qOverload<int>(&QComboBox::activated), this,
          [this](int m) { FillGapCosts(cmbgapCostsTrNt, MatrixGapCosts(m), 4); });
  auto* fn = new QVBoxLayout(filtersN);
  chkLowComplRegTrNt = Check(filtersN, "chkLowComplRegTrNt", "Low complexity regions");
  chkLookUpTableTrNt = Check(filtersN, "chkLookUpTableTrNt", "Mask for lookup table only");
  chkLowerCaseLettersTrNt = Check(filtersN, "chkLowerCaseLettersTrNt", "Mask lower case letters");
  fn->addWidget(chkLowComplRegTrNt);
  fn->addWidget(chkLookUpTableTrNt);
  fn->addWidget(chkLowerCaseLettersTrNt);
  fn->addStretch();

  auto* ax = new QFormLayout;
  cmbMatrixTrX = Combo(FTrAlgorithmX, "cmbMatrixTrX", MatrixEntries());
  // This list is requested with false, the BlastX one with true, so a row number should not be
  // carried over from one combo to the other.
  cmbGenCodeTrX = Combo(FTrAlgorithmX, "cmbGenCodeTrX", GeneticCodes(false));
  ax->addRow("Matrix", cmbMatrixTrX);
  ax->addRow("Genetic Code", cmbGenCodeTrX);
  // The TBlastX form has no gap cost list, so its matrix combo needs no connection.
  static_cast<QVBoxLayout*>(FTrAlgorithmX->layout())->insertLayout(0, ax);
  auto* fx = new QVBoxLayout(filtersX);
  chkLowComplRegTrX = Check(filtersX, "chkLowComplRegTrX", "Low complexity regions");
  chkLookUpTableTrX = Check(filtersX, "chkLookUpTableTrX", "Mask for lookup table only");
  chkLowerCaseLettersTrX = Check(filtersX, "chkLowerCaseLettersTrX", "Mask lower case letters");
  fx->addWidget(chkLowComplRegTrX);
  fx->addWidget(chkLookUpTableTrX);
  fx->addWidget(chkLowerCaseLettersTrX);
  fx->addStretch();
  return tabTBlastN;
}

// Moves the shared groups to the translated tab being shown. On the other three tabs they stay
// where they were last, except on the first call, which places them on TBlastN so that they have
// an owner.
void TfrmBlastParam::pgBlastParamChange() {
  QWidget* tab = pgBlastParam->currentWidget();
  if (tab != tabTBlastN && tab != tabTBlastX) {
    // Until one of the two is shown the groups wait on the TBlastN tab.
    if (grpSearchSetTr->parent() != nullptr) return;
    tab = tabTBlastN;
  }
  QGroupBox* algorithm = tab == tabTBlastN ? FTrAlgorithmN : FTrAlgorithmX;
  auto* cols = static_cast<QHBoxLayout*>(tab->layout());
  // The search set takes the first column, the general parameters the top of the algorithm group.
  QWidget* place = cols->itemAt(0)->widget();
  // The placeholder gets its layout on the first visit only; later visits reuse it, as a widget
  // can hold just one.
  if (place->layout() == nullptr) new QVBoxLayout(place);
  // Without margins the moved group lines up with the other columns.
  place->layout()->setContentsMargins(0, 0, 0, 0);
  grpSearchSetTr->setParent(place);
  place->layout()->addWidget(grpSearchSetTr);
  grpGenParamTrNt->setParent(algorithm);
  // Position 0 puts the general parameters above the tab's own form each time they arrive.
  static_cast<QVBoxLayout*>(algorithm->layout())->insertWidget(0, grpGenParamTrNt);
  // Changing a widget's parent hides it, so both groups must be shown again after the move.
  grpSearchSetTr->show();
  grpGenParamTrNt->show();
}

// Megablast is also the answer when no button is checked, so callers get a valid program in any
// state.
TNtOptimize TfrmBlastParam::Optimize() const {
  if (radOptimizeDisimilar->isChecked()) return TNtOptimize::DcMegablast;
  if (radOptimizeLess->isChecked()) return TNtOptimize::Blastn;
  return TNtOptimize::Megablast;
}

// Rebuilds the two lists whose entries differ by program and selects that program's defaults.
// Since the old rows are lost, stored rows must be selected after this call.
void TfrmBlastParam::FillNtDependents(TNtOptimize O) {
  cmbWordSizeNt->clear();
  for (const std::string& w : NtWordSizes(O))
    cmbWordSizeNt->addItem(QString::fromStdString(w));
  cmbWordSizeNt->setCurrentIndex(NtWordSizeDefault(O));
  FillGapCosts(cmbgapCostsNt, NtGapCosts(O), NtGapCostDefault(O));
}

// A click on a program resets its dependent settings, including ones the user had changed by hand.
void TfrmBlastParam::OptimizeClick() {
  const TNtOptimize o = Optimize();
  FillNtDependents(o);
  const bool mega = o == TNtOptimize::Megablast;
  // Megablast takes row 0 of the scores and leaves the two filters below off; the other two
  // programs take row 3 and switch them on.
  cmbMismScoresNt->setCurrentIndex(mega ? 0 : 3);
  chkLowComplRegNt->setChecked(!mega);
  chkSpeciesRepeats->setChecked(!mega);
}

// Offers the first Count entries of the full list, so a row number means the same entry for each
// program. Count must not exceed the size of CompAdjustEntries() and Index must be below Count, as
// neither is checked.
void TfrmBlastParam::FillCompAdjust(int Count, int Index) {
  cmbCompAdjProt->clear();
  for (int i = 0; i < Count; ++i)
    cmbCompAdjProt->addItem(QString::fromStdString(CompAdjustEntries()[i]));
  cmbCompAdjProt->setCurrentIndex(Index);
  // Shown again because radPHIBlastClick() hides both the list and its label.
  cmbCompAdjProt->show();
  lblCompAdjProt->show();
}

// Like the three handlers below, it overwrites the maximum number of targets, here with row 2
// instead of 4. SetParams() therefore restores the stored row after calling it.
void TfrmBlastParam::radBlastPClick() {
  cmbtgNoProt->setCurrentIndex(2);
  FillCompAdjust(4, 2);
  grpPHIBLASTOp->hide();
}

// The rows inside the group are switched one by one, since an earlier PHI-BLAST state may have
// left the pattern visible.
void TfrmBlastParam::radPSIBlastClick() {
  cmbtgNoProt->setCurrentIndex(4);
  FillCompAdjust(4, 2);
  grpPHIBLASTOp->show();
  lblPSIThreshold->show();
  dedtPSIBLASTThreshold->show();
  lblPHIPattern->hide();
  edtPHIPattern->hide();
}

// The button is disabled, but stored settings can still name this program, and then SetParams()
// comes here. The adjustment list is only hidden: it keeps its entries and row, and Params() still
// reads them.
void TfrmBlastParam::radPHIBlastClick() {
  cmbtgNoProt->setCurrentIndex(4);
  cmbCompAdjProt->hide();
  lblCompAdjProt->hide();
  grpPHIBLASTOp->show();
  lblPSIThreshold->show();
  dedtPSIBLASTThreshold->show();
  lblPHIPattern->show();
  edtPHIPattern->show();
}

// Only the first two adjustments are offered, with row 1 selected. A stored row of 3 no longer
// fits here, and Select() then falls back to row 0.
void TfrmBlastParam::radDELTABlastClick() {
  cmbtgNoProt->setCurrentIndex(4);
  FillCompAdjust(2, 1);
  grpPHIBLASTOp->show();
  lblPSIThreshold->show();
  dedtPSIBLASTThreshold->show();
  lblPHIPattern->hide();
  edtPHIPattern->hide();
}

// Takes a snapshot of the five tabs, whichever one is shown. Combos give their row, or -1 when
// nothing is selected; SetParams() turns such a value into row 0 where the list has entries.
TBlastParams TfrmBlastParam::Params() const {
  TBlastParams p;
  p.DatabaseNt = cmbDBNt->currentIndex();
  p.EntrezNt = edtEntrezNt->text().toStdString();
  p.Optimize = Optimize();
  p.MaxTargetNt = cmbTgNoNt->currentIndex();
  p.ShortQueriesNt = chkShortQueriesNt->isChecked();
  p.ExpectNt = spedtExpectThrNt->value();
  // This row has a meaning only together with p.Optimize, because the list of word sizes changes
  // with the program. The same holds for GapCostsNt.
  p.WordSizeNt = cmbWordSizeNt->currentIndex();
  p.LowComplNt = chkLowComplRegNt->isChecked();
  p.SpeciesRepeats = chkSpeciesRepeats->isChecked();
  p.Species = cmbSpecies->currentIndex();
  p.LookupNt = chkLookUpTableNt->isChecked();
  p.LowerCaseNt = chkLowerCaseLettersNt->isChecked();
  p.MatchMismatchNt = cmbMismScoresNt->currentIndex();
  p.GapCostsNt = cmbgapCostsNt->currentIndex();

  p.DatabaseProt = cmbDBProt->currentIndex();
  p.EntrezProt = edtEntrezProt->text().toStdString();
  p.PhiPattern = edtPHIPattern->text().toStdString();
  p.PsiThreshold = dedtPSIBLASTThreshold->value();
  // BlastP is the last branch, so it is also the result if no button is checked.
  p.ProtProgram = radPSIBlast->isChecked()     ? TProtProgram::PsiBlast
                  : radPHIBlast->isChecked()   ? TProtProgram::PhiBlast
                  : radDELTABlast->isChecked() ? TProtProgram::DeltaBlast
                                               : TProtProgram::BlastP;
  p.MaxTargetProt = cmbtgNoProt->currentIndex();
  p.ShortQueriesProt = chkShortQueriesProt->isChecked();
  p.ExpectProt = spedtExpectThrProt->value();
  p.WordSizeProt = cmbWordSizeProt->currentIndex();
  p.LowComplProt = chkLowComplRegProt->isChecked();
  p.LookupProt = chkLookUpTableProt->isChecked();
  p.LowerCaseProt = chkLowerCaseLettersProt->isChecked();
  p.MatrixProt = cmbMatrixProt->currentIndex();
  // Counts within the list of the selected matrix, so it must be read together with MatrixProt.
  p.GapCostsProt = cmbgapCostsProt->currentIndex();
  p.CompAdjProt = cmbCompAdjProt->currentIndex();

  p.DatabaseX = cmbDBX->currentIndex();
  p.EntrezX = edtEntrezX->text().toStdString();
  p.GenCodeX = cmbGenCodeX->currentIndex();
  p.MaxTargetX = cmbTgNoX->currentIndex();
  p.ExpectX = spedtExpectThrX->value();
  p.WordSizeX = cmbWordSizeX->currentIndex();
  p.LowComplX = chkLowComplRegX->isChecked();
  p.LookupX = chkLookUpTableX->isChecked();
  p.LowerCaseX = chkLowerCaseLettersX->isChecked();
  p.MatrixX = cmbMatrixX->currentIndex();
  p.GapCostsX = cmbgapCostsX->currentIndex();

  // The shared groups are read once for TBlastN and TBlastX; it makes no difference which tab
  // holds them at the moment.
  p.DatabaseTr = cmbDBTrNtX->currentIndex();
  p.EntrezTr = edtEntrezTrNtX->text().toStdString();
  p.MaxTargetTr = cmbTgNoTr->currentIndex();
  p.ExpectTr = spedtExpectThrTr->value();
  p.WordSizeTr = cmbWordSizeTr->currentIndex();

  p.LowComplTrNt = chkLowComplRegTrNt->isChecked();
  p.LookupTrNt = chkLookUpTableTrNt->isChecked();
  p.LowerCaseTrNt = chkLowerCaseLettersTrNt->isChecked();
  p.MatrixTrNt = cmbMatrixTrNt->currentIndex();
  p.GapCostsTrNt = cmbgapCostsTrNt->currentIndex();
  p.CompAdjTrNt = cmbCompAdjTrNt->currentIndex();

  p.GenCodeTrX = cmbGenCodeTrX->currentIndex();
  p.LowComplTrX = chkLowComplRegTrX->isChecked();
  p.LookupTrX = chkLookUpTableTrX->isChecked();
  p.LowerCaseTrX = chkLowerCaseLettersTrX->isChecked();
  p.MatrixTrX = cmbMatrixTrX->currentIndex();
  return p;
}

// The reverse of Params(). Within a tab, each choice that rebuilds a list is applied first and the
// row in that list afterwards; the other order would lose the stored row.
void TfrmBlastParam::SetParams(const TBlastParams& p) {
  Select(cmbDBNt, p.DatabaseNt);
  edtEntrezNt->setText(QString::fromStdString(p.EntrezNt));
  // Unchecking the checked button of an exclusive set has no effect; checking another one clears
  // it. Going from megablast to blastn, the first two calls change nothing and the third moves the
  // mark.
  radOptimizeHigh->setChecked(p.Optimize == TNtOptimize::Megablast);
  radOptimizeDisimilar->setChecked(p.Optimize == TNtOptimize::DcMegablast);
  radOptimizeLess->setChecked(p.Optimize == TNtOptimize::Blastn);
  // Must come before the word size and gap cost rows are selected below, because it empties both
  // lists and sets defaults.
  FillNtDependents(p.Optimize);
  Select(cmbTgNoNt, p.MaxTargetNt);
  chkShortQueriesNt->setChecked(p.ShortQueriesNt);
  spedtExpectThrNt->setValue(p.ExpectNt);
  Select(cmbWordSizeNt, p.WordSizeNt);
  chkLowComplRegNt->setChecked(p.LowComplNt);
  chkSpeciesRepeats->setChecked(p.SpeciesRepeats);
  Select(cmbSpecies, p.Species);
  chkLookUpTableNt->setChecked(p.LookupNt);
  chkLowerCaseLettersNt->setChecked(p.LowerCaseNt);
  Select(cmbMismScoresNt, p.MatchMismatchNt);
  Select(cmbgapCostsNt, p.GapCostsNt);

  Select(cmbDBProt, p.DatabaseProt);
  edtEntrezProt->setText(QString::fromStdString(p.EntrezProt));
  edtPHIPattern->setText(QString::fromStdString(p.PhiPattern));
  dedtPSIBLASTThreshold->setValue(p.PsiThreshold);
  radBlastP->setChecked(p.ProtProgram == TProtProgram::BlastP);
  radPSIBlast->setChecked(p.ProtProgram == TProtProgram::PsiBlast);
  radPHIBlast->setChecked(p.ProtProgram == TProtProgram::PhiBlast);
  radDELTABlast->setChecked(p.ProtProgram == TProtProgram::DeltaBlast);
  // setChecked() emits no clicked signal, so the handler is called directly to show the right
  // fields and fill the adjustment list.
  switch (p.ProtProgram) {
  case TProtProgram::PsiBlast:
    radPSIBlastClick();
    break;
  case TProtProgram::PhiBlast:
    radPHIBlastClick();
    break;
  case TProtProgram::DeltaBlast:
    radDELTABlastClick();
    break;
  default:
    radBlastPClick();
    break;
  }
  // Selected only now, since the handler just called has set this combo to its own default; the
  // adjustment row further down waits for the same reason.
  Select(cmbtgNoProt, p.MaxTargetProt);
  chkShortQueriesProt->setChecked(p.ShortQueriesProt);
  spedtExpectThrProt->setValue(p.ExpectProt);
  Select(cmbWordSizeProt, p.WordSizeProt);
  chkLowComplRegProt->setChecked(p.LowComplProt);
  chkLookUpTableProt->setChecked(p.LookupProt);
  chkLowerCaseLettersProt->setChecked(p.LowerCaseProt);
  Select(cmbMatrixProt, p.MatrixProt);
  // Selecting the matrix in code does not emit activated, so the list is refilled here. Row 4 is a
  // temporary choice that the next line replaces with the stored one.
  FillGapCosts(cmbgapCostsProt, MatrixGapCosts(p.MatrixProt), 4);
  Select(cmbgapCostsProt, p.GapCostsProt);
  Select(cmbCompAdjProt, p.CompAdjProt);

  Select(cmbDBX, p.DatabaseX);
  edtEntrezX->setText(QString::fromStdString(p.EntrezX));
  Select(cmbGenCodeX, p.GenCodeX);
  Select(cmbTgNoX, p.MaxTargetX);
  spedtExpectThrX->setValue(p.ExpectX);
  Select(cmbWordSizeX, p.WordSizeX);
  chkLowComplRegX->setChecked(p.LowComplX);
  chkLookUpTableX->setChecked(p.LookupX);
  chkLowerCaseLettersX->setChecked(p.LowerCaseX);
  Select(cmbMatrixX, p.MatrixX);
  FillGapCosts(cmbgapCostsX, MatrixGapCosts(p.MatrixX), 4);
  Select(cmbgapCostsX, p.GapCostsX);

  Select(cmbDBTrNtX, p.DatabaseTr);
  edtEntrezTrNtX->setText(QString::fromStdString(p.EntrezTr));
  Select(cmbTgNoTr, p.MaxTargetTr);
  spedtExpectThrTr->setValue(p.ExpectTr);
  Select(cmbWordSizeTr, p.WordSizeTr);

  chkLowComplRegTrNt->setChecked(p.LowComplTrNt);
  chkLookUpTableTrNt->setChecked(p.LookupTrNt);
  chkLowerCaseLettersTrNt->setChecked(p.LowerCaseTrNt);
  Select(cmbMatrixTrNt, p.MatrixTrNt);
  FillGapCosts(cmbgapCostsTrNt, MatrixGapCosts(p.MatrixTrNt), 4);
  Select(cmbgapCostsTrNt, p.GapCostsTrNt);
  Select(cmbCompAdjTrNt, p.CompAdjTrNt);

  Select(cmbGenCodeTrX, p.GenCodeTrX);
  chkLowComplRegTrX->setChecked(p.LowComplTrX);
  chkLookUpTableTrX->setChecked(p.LookupTrX);
  chkLowerCaseLettersTrX->setChecked(p.LowerCaseTrX);
  Select(cmbMatrixTrX, p.MatrixTrX);
  // setText() leaves the cursor at the end, which would scroll a long query out of sight; position
  // 0 shows its beginning.
  for (QLineEdit* e : {edtEntrezNt, edtEntrezProt, edtEntrezX, edtEntrezTrNtX})
    e->setCursorPosition(0);
}

// Uses the controls as they are now, so changes count at once, without closing the window or
// saving.
TBlastCommand TfrmBlastParam::Command(TBlastType Type, const std::string& ProgFolder) const {
  return BuildBlastCommand(Type, Params(), ProgFolder);
}

// Relies on the enum values following the tab order set in the constructor. A real change of tab
// also runs pgBlastParamChange(), which brings the shared groups along.
void TfrmBlastParam::ShowProgramTab(TBlastType Type) {
  pgBlastParam->setCurrentIndex(static_cast<int>(Type));
}

// Without a file name the controls keep what they have. Otherwise the parameters are replaced
// first, then position, size and active tab.
void TfrmBlastParam::LoadIniFile() {
  if (FIniFile.empty()) return;
  platform::IniFile ini(FIniFile);
  TBlastParams p;
  p.Load(ini);
  SetParams(p);
  // The stored size is raised to the window's minimum: the fallback height of 390 becomes 409,
  // while the fallback width of 990 is above 960 and stays.
  setGeometry(ini.ReadInteger("BlastParamFrm", "Left", 300),
              ini.ReadInteger("BlastParamFrm", "Top", 330),
              std::max(minimumWidth(), ini.ReadInteger("BlastParamFrm", "Width", 990)),
              std::max(minimumHeight(), ini.ReadInteger("BlastParamFrm", "Height", 390)));
  // A tab number outside the existing tabs selects the first one: with five tabs, 4 is kept, but 5
  // or -1 becomes 0.
  const int tab = ini.ReadInteger("BlastParamFrm", "ActiveTab", 0);
  pgBlastParam->setCurrentIndex(tab >= 0 && tab < pgBlastParam->count() ? tab : 0);
}

// Writes the same section and key names that LoadIniFile() reads, so the two must be changed
// together. Called at each close and from the destructor if the window is still open.
void TfrmBlastParam::SaveIniFile() {
  if (FIniFile.empty()) return;
  platform::IniFile ini(FIniFile);
  ini.WriteInteger("BlastParamFrm", "Left", x());
  ini.WriteInteger("BlastParamFrm", "Top", y());
  ini.WriteInteger("BlastParamFrm", "Width", width());
  ini.WriteInteger("BlastParamFrm", "Height", height());
  ini.WriteInteger("BlastParamFrm", "ActiveTab", pgBlastParam->currentIndex());
  Params().Save(ini);
  // Comes last so that it covers the window state as well as the search parameters.
  ini.Save();
}

void TfrmBlastParam::closeEvent(QCloseEvent* Event) {
  // Saved at every close: changes made after an earlier close are kept too.
  SaveIniFile();
  // Accepting the event lets the window hide. The destructor then finds it invisible and does not
  // save a second time.
  Event->accept();
}

} // namespace pipeline
