/*
 * Builds the scrolling settings column, applies the rules that grey out or switch its controls,
 * and copies the control values into an options record. The constructor creates both groups, then
 * connects and runs the two rules that depend on nothing but their own check box. The adaptor and
 * quality-trimming rules also need the explorer's file type, so the caller has to run them with
 * it, either directly or through FilterChanged. The widgets hold all the state: Gather reads them
 * afresh on each call, whether they are enabled or not.
 */
#include "apps/quillon/workbench/OptionPanels.h"

#include "apps/quillon/workbench/WorkbenchControls.h"
#include "foundation-legacy/ui/QuarnControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace quillon {
namespace {

// The range goes in before the value, because a Qt spin box clamps a new value to the range it has
// at that moment.
legacy::TQuarnSpinEdit* NewDelayedSpin(QWidget* Parent, const char* Name, int Min, int Max,
                                       int Value) {
  auto* spin = Named(new legacy::TQuarnSpinEdit(Parent), Name);
  spin->setRange(Min, Max);
  spin->setValue(Value);
  spin->SetDelay(1500);
  return spin;
}

// The list starts at its first item. Gather stores the bare index for these lists, so reordering
// or inserting items changes what a stored number means.
QComboBox* NewCombo(QWidget* Parent, const char* Name, const QStringList& Items) {
  auto* combo = Named(new QComboBox(Parent), Name);
  combo->addItems(Items);
  combo->setCurrentIndex(0);
  return combo;
}

} // namespace

TOptionPanels::TOptionPanels(QWidget* Parent) : QScrollArea(Parent) {
  setObjectName("scrlRight");
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(4, 4, 4, 4);
  column->addWidget(BuildDuplication(content));
  column->addWidget(BuildClipping(content));
  column->addStretch(1);
  setWidget(content);
  // The horizontal scroll bar is off, so anything wider than the view could not be reached. The
  // minimum therefore covers the content's width, the vertical bar and 4 pixels more: content of
  // 300 and a bar of 16 give 320. It has to be computed after both groups are in the layout, or
  // the size hint would be too small.
  setMinimumWidth(content->sizeHint().width() + verticalScrollBar()->sizeHint().width() + 4);

  connect(chkTrimPoly, &QCheckBox::toggled, this, [this] { chkTrimPolyClick(); });
  connect(chkCutNreads, &QCheckBox::toggled, this, [this] { chkCutNreadsClick(); });
  // toggled fires on a change and not for the initial state, so both rules run once by hand. Both
  // boxes start unchecked, which leaves the poly length and the N controls disabled.
  chkTrimPolyClick();
  chkCutNreadsClick();
}

QWidget* TOptionPanels::BuildDuplication(QWidget* Parent) {
  auto* group = Named(new QGroupBox("Seq duplication parameters", Parent), "grpDuplication");
  auto* layout = new QVBoxLayout(group);
  spnOverrep = Named(new legacy::TQuarnDecSpin(group), "spnOverrep");
  spnOverrep->SetMinValue(0.0001);
  spnOverrep->SetMaxValue(50);
  spnOverrep->SetIncrement(0.01);
  // The value is a percentage, not a fraction, and Gather passes it on unchanged: 0.2 means more
  // than 2 reads in 1000. The lower bound of 0.0001 keeps the threshold above zero.
  spnOverrep->SetValue(0.2);
  spnOverrep->setFixedWidth(80);
  spnOverrep->setToolTip("A sequence is overrepresented when it makes up more than this percent "
                         "of the reads");
  spnMaxUniqueSeq = NewSpin(group, "spnMaxUniqueSeq", 100, 2147480000, 8000, 500);
  spnMaxUniqueSeq->setToolTip("How many distinct reads are tracked for the duplication levels");
  layout->addLayout(Row({new QLabel("Overrepresentation threshold (%)", group), spnOverrep}));
  layout->addLayout(Row({new QLabel("Max unique sequences tracked", group), spnMaxUniqueSeq}));
  return group;
}

QWidget* TOptionPanels::BuildClipping(QWidget* Parent) {
  // Qt takes a single ampersand in a title or button text as a shortcut mark; the doubled one
  // shows as one "&".
  auto* group = Named(new QGroupBox("End clipping && filtering", Parent), "grpClipping");
  auto* layout = new QVBoxLayout(group);
  layout->setSpacing(3);
  chkSkipSamples = NewCheck(group, "chkSkipSamples", "Fast refresh", false);
  chkSkipSamples->setToolTip("Process only every 50th read: a quick look at a large file");
  layout->addWidget(chkSkipSamples);

  // Quality ends
  auto* ends = Named(new QGroupBox("Quality trimming", group), "grpTrimEnds");
  auto* endsLayout = new QVBoxLayout(ends);
  chkTrimEnds = NewCheck(ends, "chkTrimEnds", "Clip low quality ends using:", false);
  // The two radio buttons share a parent, which is what makes Qt treat them as exclusive. Gather
  // relies on this: it stores the custom choice alone, and false there stands for the SFF choice.
  radQvClipSFF = NewRadio(ends, "radQvClipSFF", "The quality clipping info of the SFF file", false);
  radQvClipCustom = NewRadio(ends, "radQvClipCustom", "Custom quality clipping algorithm:", true);
  spnGoodBasesNr = NewSpin(ends, "spnGoodBasesNr", 20, 100, 63);
  spnWindLength = NewSpin(ends, "spnWindLength", 1, 1000, 14);
  spnQVTreshold = NewSpin(ends, "spnQVTreshold", 1, 20000, 20);
  endsLayout->addWidget(chkTrimEnds);
  endsLayout->addWidget(radQvClipSFF);
  endsLayout->addWidget(radQvClipCustom);
  endsLayout->addLayout(Row({new QLabel("   Good bases (%)", ends), spnGoodBasesNr,
                             new QLabel("window", ends), spnWindLength}));
  endsLayout->addLayout(Row({new QLabel("   Good base QV", ends), spnQVTreshold}));
  layout->addWidget(ends);

  // Adaptors
  auto* adaptors = Named(new QGroupBox("Adaptors", group), "grpAdaptorClip");
  auto* adaptLayout = new QVBoxLayout(adaptors);
  chkDetectAdapt = NewCheck(adaptors, "chkDetectAdapt", "Clip adaptor/tag/barcode/MID", false);
  adaptLayout->addWidget(chkDetectAdapt);
  // This separate widget lets the detect box enable or disable the whole choice at once. It is
  // also the common parent of the four adaptor radio buttons, so that checking one clears the
  // others; with different parents, several of the flags Gather stores could be true together.
  pnlAdaptors2 = Named(new QWidget(adaptors), "pnlAdaptors2");
  auto* choice = new QVBoxLayout(pnlAdaptors2);
  choice->setContentsMargins(12, 0, 0, 0);
  radAdaptClipSFF = NewRadio(pnlAdaptors2, "radAdaptClipSFF",
                             "Use the adaptor clipping info of the SFF file", false);
  radCutBases = NewRadio(pnlAdaptors2, "radCutBases", "Cut", false);
  spnCutBasesNo = NewSpin(pnlAdaptors2, "spnCutBasesNo", 1, 100000, 10);
  cmbCutBases = NewCombo(pnlAdaptors2, "cmbCutBases",
                         {"Start of sequence (5' end)", "End of sequence (3' end)"});
  radAdaptCutFrom =
      NewRadio(pnlAdaptors2, "radAdaptCutFrom", "Cut everything from position", false);
  spnAdaptCutFrom = NewSpin(pnlAdaptors2, "spnAdaptCutFrom", 1, 100000, 400);
  radAdaptClipCstm =
      NewRadio(pnlAdaptors2, "radAdaptClipCstm", "Use custom adaptor clipping settings:", true);
  choice->addWidget(radAdaptClipSFF);
  choice->addLayout(Row({radCutBases, spnCutBasesNo, new QLabel("bases at", pnlAdaptors2)}));
  choice->addLayout(Row({new QLabel("     ", pnlAdaptors2), cmbCutBases}));
  choice->addLayout(Row({radAdaptCutFrom, spnAdaptCutFrom}));
  choice->addWidget(radAdaptClipCstm);
  adaptLayout->addWidget(pnlAdaptors2);

  // The group sits beside pnlAdaptors2 and not inside it, because it has a stricter rule: it needs
  // the detect box and the custom choice as well.
  grpAdaptors = Named(new QGroupBox("Adaptor sequence", adaptors), "grpAdaptors");
  auto* seqLayout = new QVBoxLayout(grpAdaptors);
  edtAdaptSeq = Named(new QLineEdit("CACACCCCTGC", grpAdaptors), "edtAdaptSeq");
  chkAdaptorFast = NewCheck(grpAdaptors, "chkAdaptorFast", "Fast (perfect match)", true);
  chkAdaptorSlow = NewCheck(grpAdaptors, "chkAdaptorSlow", "Accurate (via seq assembly)", false);
  chkAdaptorRC = NewCheck(grpAdaptors, "chkAdaptorRC", "Also search the reverse complement", false);
  cmbAdaptorFltr =
      NewCombo(grpAdaptors, "cmbAdaptorFltr",
               {"Keep reads containing adapter", "Keep reads without adapter", "Keep both"});
  cmbAdaptorPos =
      NewCombo(grpAdaptors, "cmbAdaptorPos",
               {"Start of sequence (5' end)", "End of sequence (3' end)", "Unknown (5' or 3')"});
  spnAdaptorMism = NewDelayedSpin(grpAdaptors, "spnAdaptorMism", 0, 100, 1);
  spnAdaptorDel = NewDelayedSpin(grpAdaptors, "spnAdaptorDel", 0, 100, 1);
  // No member points to these two labels. chkDetectAdaptClick finds them by these object names and
  // uses the result without a null check, so a name must be changed in both places.
  auto* lblMism = Named(new QLabel("Mismatches", grpAdaptors), "lblAdaptorMism");
  auto* lblDel = Named(new QLabel("Deletions", grpAdaptors), "lblAdaptorDel");
  seqLayout->addWidget(edtAdaptSeq);
  seqLayout->addLayout(Row({chkAdaptorFast, chkAdaptorSlow}));
  seqLayout->addLayout(Row({lblMism, spnAdaptorMism, lblDel, spnAdaptorDel}));
  seqLayout->addWidget(chkAdaptorRC);
  seqLayout->addLayout(Row({new QLabel("Location", grpAdaptors), cmbAdaptorPos}));
  seqLayout->addLayout(Row({new QLabel("Reads", grpAdaptors), cmbAdaptorFltr}));
  adaptLayout->addWidget(grpAdaptors);
  layout->addWidget(adaptors);

  // Poly-A/T and the filters
  auto* filters = Named(new QGroupBox("Filters", group), "grpFilters");
  auto* fl = new QVBoxLayout(filters);
  fl->setSpacing(2);
  chkTrimPoly = NewCheck(filters, "chkTrimPoly", "Clip poly-A/T tails at least", false);
  spnPoly = NewDelayedSpin(filters, "spnPoly", 0, 1000, 5);
  fl->addLayout(Row({chkTrimPoly, spnPoly, new QLabel("bases long", filters)}));
  chkCutShortReads = NewCheck(filters, "chkCutShortReads", "Cut reads shorter than", true);
  spnShortReads = NewSpin(filters, "spnShortReads", 1, 10000, 25);
  fl->addLayout(Row({chkCutShortReads, spnShortReads}));
  chkCutLongReads = NewCheck(filters, "chkCutLongReads", "Cut reads longer than", false);
  spnLongReads = NewSpin(filters, "spnLongReads", 10, 40000, 350);
  fl->addLayout(Row({chkCutLongReads, spnLongReads}));
  chkCutReadsQV = NewCheck(filters, "chkCutReadsQV", "Cut reads with average QV under", false);
  spnCutAvQv = NewSpin(filters, "spnCutAvQv", 1, 80, 16);
  fl->addLayout(Row({chkCutReadsQV, spnCutAvQv}));
  chkCutNreads = NewCheck(filters, "chkCutNreads", "Cut reads if they contain:", false);
  // These are the two radio buttons parented directly to the filters group, and so they form one
  // exclusive pair. Another radio button given the same parent would join it.
  radCutNReads1 = NewRadio(filters, "radCutNReads1", "any N", false);
  radCutNReads2 = NewRadio(filters, "radCutNReads2", "more than", true);
  spnCutNReads2 = NewSpin(filters, "spnCutNReads2", 1, 99, 5);
  fl->addWidget(chkCutNreads);
  fl->addLayout(Row({new QLabel("   ", filters), radCutNReads1, radCutNReads2, spnCutNReads2,
                     new QLabel("% N", filters)}));
  chkCutLowComplex = NewCheck(filters, "chkCutLowComplex", "Cut low complexity reads (%)", true);
  spnLowComplex = NewSpin(filters, "spnLowComplex", 0, 2147483647, 50);
  fl->addLayout(Row({chkCutLowComplex, spnLowComplex}));
  chkCutGcPercent = NewCheck(filters, "chkCutGcPercent", "Cut reads with GC % under", false);
  spnCutGCUnder = NewSpin(filters, "spnCutGCUnder", 1, 90, 15);
  spnCutGCOver = NewSpin(filters, "spnCutGCOver", 5, 99, 85);
  fl->addLayout(
      Row({chkCutGcPercent, spnCutGCUnder, new QLabel("or over", filters), spnCutGCOver}));
  layout->addWidget(filters);

  btnRefresh = Named(new QPushButton("Apply", group), "btnRefresh");
  btnRefresh->setToolTip("Apply the clipping and filtering settings again (F2)");
  btnRefreshSave = Named(new QPushButton("Apply && save...", group), "btnRefreshSave");
  btnRefreshSave->setToolTip("Apply the settings and save the kept reads to a new file");
  layout->addLayout(Row({btnRefresh, btnRefreshSave}));
  return group;
}

// Disabled controls are copied like enabled ones: with poly clipping off, Poly still receives its
// 5. Whoever reads the record must therefore check the switch before using the number that belongs
// to it. Fields not assigned here keep what the caller put in them. The accurate search, mismatch
// and deletion controls are not copied.
void TOptionPanels::Gather(RWorkbenchOptions& O) const {
  O.SkipSamples = chkSkipSamples->isChecked();
  O.TrimEnds = chkTrimEnds->isChecked();
  O.QvClipCustom = radQvClipCustom->isChecked();
  O.GoodBasesNr = spnGoodBasesNr->value();
  O.WindLength = spnWindLength->value();
  O.QVTreshold = spnQVTreshold->value();
  O.DetectAdapt = chkDetectAdapt->isChecked();
  O.AdaptClipCstm = radAdaptClipCstm->isChecked();
  O.AdaptClipSFF = radAdaptClipSFF->isChecked();
  O.CutBases = radCutBases->isChecked();
  O.AdaptCutFrom = radAdaptCutFrom->isChecked();
  O.AdaptCutFromPos = spnAdaptCutFrom->value();
  O.CutBasesNo = spnCutBasesNo->value();
  // 0 is the start of the sequence (5'), 1 the end (3').
  O.CutBasesEnd = cmbCutBases->currentIndex();
  O.AdaptorFast = chkAdaptorFast->isChecked();
  O.AdaptorRC = chkAdaptorRC->isChecked();
  // The text is passed on as typed, with no trimming or change of case.
  O.AdaptSeq = edtAdaptSeq->text().toStdString();
  // 0 keeps reads containing the adaptor, 1 those without it, 2 both. The position on the next
  // line is 0 for the 5' end, 1 for the 3' end and 2 for unknown.
  O.AdaptorFltr = cmbAdaptorFltr->currentIndex();
  O.AdaptorPos = cmbAdaptorPos->currentIndex();
  O.Overrep = spnOverrep->Value();
  O.MaxUniqueSeq = spnMaxUniqueSeq->value();
  O.CutReadsQV = chkCutReadsQV->isChecked();
  O.CutAvQv = spnCutAvQv->value();
  O.TrimPoly = chkTrimPoly->isChecked();
  O.Poly = spnPoly->value();
  O.CutShortReads = chkCutShortReads->isChecked();
  O.ShortReads = spnShortReads->value();
  O.CutLongReads = chkCutLongReads->isChecked();
  O.LongReads = spnLongReads->value();
  O.CutNreads = chkCutNreads->isChecked();
  O.CutNReads1 = radCutNReads1->isChecked();
  O.CutNReads2 = radCutNReads2->isChecked();
  O.MaxNPercent = spnCutNReads2->value();
  O.CutLowComplex = chkCutLowComplex->isChecked();
  O.LowComplex = spnLowComplex->value();
  O.CutGcPercent = chkCutGcPercent->isChecked();
  O.CutGCUnder = spnCutGCUnder->value();
  O.CutGCOver = spnCutGCOver->value();
}

void TOptionPanels::chkTrimPolyClick() { spnPoly->setEnabled(chkTrimPoly->isChecked()); }

// The steps run from broad to narrow, since enabling a container with its children would undo an
// earlier disabling of a single child. The result depends on the detect box, the custom radio
// button and the file type, so the rule has to run again after a change to one of them.
void TOptionPanels::chkDetectAdaptClick(TReadsFileType Filter) {
  const bool on = chkDetectAdapt->isChecked();
  EnableWithChildren(pnlAdaptors2, on);
  // Must follow the line above, which has just enabled this button along with the rest of the
  // panel.
  if (Filter != rfSff) radAdaptClipSFF->setEnabled(false);
  EnableWithChildren(grpAdaptors, on && radAdaptClipCstm->isChecked());
  // Never offered: the search is always exact.
  for (QWidget* w :
       std::initializer_list<QWidget*>{chkAdaptorSlow, spnAdaptorMism, spnAdaptorDel,
                                       grpAdaptors->findChild<QWidget*>("lblAdaptorMism"),
                                       grpAdaptors->findChild<QWidget*>("lblAdaptorDel")})
    w->setEnabled(false);
}

// Changes what can be clicked, not which button is checked; moving the choice away from SFF is
// left to FilterChanged.
void TOptionPanels::chkTrimEndsClick(TReadsFileType Filter) {
  radQvClipSFF->setEnabled(chkTrimEnds->isChecked() && Filter == rfSff);
  radQvClipCustom->setEnabled(chkTrimEnds->isChecked());
}

void TOptionPanels::chkCutNreadsClick() {
  for (QWidget* w : std::initializer_list<QWidget*>{radCutNReads1, radCutNReads2, spnCutNReads2})
    w->setEnabled(chkCutNreads->isChecked());
}

// Expects the new file type. The enabling rules run first, then choices that the type does not
// support are replaced.
void TOptionPanels::FilterChanged(TReadsFileType Filter) {
  chkDetectAdaptClick(Filter);
  if (Filter == rfFastq && radAdaptClipSFF->isChecked()) {
    radAdaptClipCstm->setChecked(true);
    // The first run saw the SFF choice and left the adaptor sequence group disabled. Now that the
    // custom choice is checked, a second run enables the group if adaptor detection is on.
    chkDetectAdaptClick(Filter);
  }
  chkTrimEndsClick(Filter);
  // No second run is needed here, because chkTrimEndsClick looks at the check box and the file
  // type and not at the radio buttons.
  if (Filter == rfFastq && radQvClipSFF->isChecked()) radQvClipCustom->setChecked(true);
  // FASTA files carry no quality values, so trimming and filtering by quality have nothing to work
  // on.
  const bool quality = Filter != rfFasta;
  for (QCheckBox* box : {chkTrimEnds, chkCutReadsQV}) {
    box->setEnabled(quality);
    // Disabling alone would not be enough, since Gather also reads disabled boxes. Going back to a
    // type with qualities enables the boxes again but does not restore their check marks.
    if (!quality) box->setChecked(false);
  }
}

} // namespace quillon
