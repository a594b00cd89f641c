/*
 * Runs the window where the user assembles input for the hybridisation calculator: two lists of
 * FASTA files found in the project, and sets made of one probe box and one target list. Files
 * reach a set by dragging, through eventFilter, DragEntered and DropFiles, or in bulk through
 * AutoLoad and btnAddAllClick. Both ways store full paths, while the project lists show names to
 * which the folder is prefixed. GetProbe, TargetCount and GetTarget read back the set numbered
 * FCurrentSet. The constructor makes no set, so AddSet has to run before files can be dropped or
 * loaded.
 */
#include "apps/mixora/ui/FrmHpcMan.h"

#include "apps/mixora/ui/Controls.h"
#include "apps/mixora/ui/FrmMain.h"
#include "oldlib/FindFile.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

namespace mixora {

namespace fs = std::filesystem;

namespace {

// Project lists that start a copy drag of the selected files' full paths.
class TFileList : public QListWidget {
public:
  // Folder must end with a path delimiter, because mimeData joins it directly to the item text.
  TFileList(std::string Folder, QWidget* Parent) : QListWidget(Parent), FFolder(std::move(Folder)) {
    setDragEnabled(true);
  }
  std::string FFolder;

protected:
  // The view calls this when a drag starts. With FFolder "/p/Targets/" and a selected item
  // "a.FASTA" the drag carries the local URL of /p/Targets/a.FASTA, the form that eventFilter
  // turns back into a path on the drop.
  QMimeData* mimeData(const QList<QListWidgetItem*>& Items) const override {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QListWidgetItem* item : Items)
      urls << QUrl::fromLocalFile(QString::fromStdString(FFolder) + item->text());
    mime->setUrls(urls);
    return mime;
  }
  QStringList mimeTypes() const override { return {"text/uri-list"}; }
  // Copy is the sole action offered; after a move the view would remove the dragged rows from the
  // project list.
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
};

} // namespace

// Takes the project folder in either form: TrailPathDelimiter ends it with a delimiter, which
// ProbesFolder and TargetsFolder rely on when they append their subfolder.
TfrmHpcMan::TfrmHpcMan(std::string ProjectFolder, std::string IniFile, QWidget* Parent)
    : QWidget(Parent, Qt::Tool), FProject(oldlib::TrailPathDelimiter(ProjectFolder)),
      FIniFile(std::move(IniFile)) {
  setObjectName("frmHpcMan");
  setWindowTitle("File Manager");
  resize(760, 560);
  auto* layout = new QHBoxLayout(this);

  auto* left = new QGroupBox("Available probes and targets for the entire project:", this);
  auto* l = new QVBoxLayout(left);
  l->addWidget(new QLabel("PROBES", left));
  flsProbes = new TFileList(ProbesFolder(), left);
  flsProbes->setObjectName("flsProbes");
  flsProbes->setSelectionMode(QAbstractItemView::SingleSelection);
  l->addWidget(flsProbes, 1);
  l->addWidget(new QLabel("TARGETS", left));
  flsTargets = new TFileList(TargetsFolder(), left);
  flsTargets->setObjectName("flsTargets");
  flsTargets->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->addWidget(flsTargets, 2);
  layout->addWidget(left, 2);

  auto* right = new QGroupBox("HPC input:", this);
  auto* r = new QVBoxLayout(right);
  ScrlBox = new QScrollArea(right);
  ScrlBox->setObjectName("ScrlBox");
  ScrlBox->setWidgetResizable(true);
  FSetHolder = new QWidget;
  // The layout is installed before setWidget, as QScrollArea requires for the content to show.
  // AddSet later appends its panels to this layout, and the scroll area takes ownership of the
  // holder.
  new QVBoxLayout(FSetHolder);
  ScrlBox->setWidget(FSetHolder);
  r->addWidget(ScrlBox, 1);
  auto* buttons = new QHBoxLayout;
  btnAddAll = new QPushButton("Add all targets", right);
  btnAddAll->setObjectName("btnAddAll");
  btnAddAll->setToolTip("Add all listed targets to \"HPC input\"");
  btnClearAll = new QPushButton("Clear all", right);
  btnClearAll->setObjectName("btnClearAll");
  btnOk = new QPushButton("OK", right);
  btnOk->setObjectName("btnOk");
  btnOk->setToolTip("Accept input and close this window");
  buttons->addWidget(btnAddAll);
  buttons->addWidget(btnClearAll);
  buttons->addStretch();
  buttons->addWidget(btnOk);
  r->addLayout(buttons);
  chkAutoLoad = NamedCheck(right, "chkAutoLoad", "Auto load files in File Manager");
  chkAutoLoad->setToolTip(
      "Auto load file in File Manager. It spares you of pushing one extra button.");
  r->addWidget(chkAutoLoad);
  layout->addWidget(right, 3);

  connect(btnAddAll, &QPushButton::clicked, this, &TfrmHpcMan::btnAddAllClick);
  connect(btnClearAll, &QPushButton::clicked, this, &TfrmHpcMan::btnClearAllClick);
  connect(btnOk, &QPushButton::clicked, this, &TfrmHpcMan::btnOkClick);
  // The title shows how many files are selected; when the selection becomes empty the last number
  // stays.
  connect(flsProbes, &QListWidget::itemSelectionChanged, this, [this] {
    if (!flsProbes->selectedItems().isEmpty())
      setWindowTitle(QString::number(flsProbes->selectedItems().size()));
  });
  connect(flsTargets, &QListWidget::itemSelectionChanged, this, [this] {
    if (!flsTargets->selectedItems().isEmpty())
      setWindowTitle(QString::number(flsTargets->selectedItems().size()));
  });
  // Runs last because it fills both lists and then, through InputChanged, sets the state of
  // btnAddAll, so these widgets must exist by now.
  ReadProjectLists();
}

// The child widgets are still alive in this body, so the check box and the position can be read
// here.
TfrmHpcMan::~TfrmHpcMan() { SaveSettings(); }

std::string TfrmHpcMan::ProbesFolder() const { return FProject + "Probes/"; }
std::string TfrmHpcMan::TargetsFolder() const { return FProject + "Targets/"; }

// Rebuilds both lists from disk. A missing folder gives an empty list rather than an error, and
// InputChanged then disables "Add all targets" if no target was found.
void TfrmHpcMan::ReadProjectLists() {
  for (auto [list, folder] :
       {std::pair{flsProbes, ProbesFolder()}, {flsTargets, TargetsFolder()}}) {
    list->clear();
    std::vector<std::string> files;
    if (oldlib::FolderExists(folder)) oldlib::FindFiles(folder, "*.FASTA", files, false, false);
    for (const std::string& f : files)
      list->addItem(QString::fromStdString(f));
  }
  InputChanged();
}

void TfrmHpcMan::InputChanged() { btnAddAll->setEnabled(flsTargets->count() > 0); }

// Appends one set to the scroll area. TSet holds plain pointers that Qt owns through the panel's
// parent, so copying a TSet copies references to the same widgets.
void TfrmHpcMan::AddSet() {
  TSet set;
  set.Panel = new QWidget(FSetHolder);
  set.Panel->setMinimumHeight(200);
  auto* layout = new QVBoxLayout(set.Panel);
  layout->setContentsMargins(6, 5, 6, 5);
  // The hint is real text in the box, so GetProbe returns it until a file replaces it.
  set.Probe = new QLineEdit(ProbePlaceholder, set.Panel);
  set.Probe->setObjectName("edtProbe");
  set.Probe->setToolTip(ProbePlaceholder);
  set.Targets = new QListWidget(set.Panel);
  set.Targets->setObjectName("lstTargets");
  set.Targets->setSelectionMode(QAbstractItemView::ExtendedSelection);
  set.Targets->setToolTip(QString(TargetPlaceholder) +
                          "\nPress 'Delete' key to remove the selected items.");
  if (IsDeveloperRun)
    for (int i = 0; i < flsTargets->count(); ++i)
      set.Targets->addItem(flsTargets->item(i)->text());
  else
    set.Targets->addItem(TargetPlaceholder);
  layout->addWidget(set.Probe);
  layout->addWidget(set.Targets, 1);
  for (QWidget* w : {static_cast<QWidget*>(set.Probe), static_cast<QWidget*>(set.Targets)}) {
    w->setAcceptDrops(true);
    w->installEventFilter(this);
  }
  // A list receives drag and drop events on its viewport but key presses on the list itself, so
  // both need the filter.
  set.Targets->viewport()->setAcceptDrops(true);
  set.Targets->viewport()->installEventFilter(this);
  FSetHolder->layout()->addWidget(set.Panel);
  FSets.push_back(set);
}

std::string TfrmHpcMan::GetProbe() const {
  if (FCurrentSet < 0 || FCurrentSet >= SetCount()) return "";
  return FSets[size_t(FCurrentSet)].Probe->text().toStdString();
}

// Returns -1 when FCurrentSet names no set and 0 when the set exists but is empty; callers test
// for <= 0 to cover both.
int TfrmHpcMan::TargetCount() const {
  if (FCurrentSet < 0 || FCurrentSet >= SetCount()) return -1;
  return FSets[size_t(FCurrentSet)].Targets->count();
}

std::string TfrmHpcMan::GetTarget(int Index) const {
  if (TargetCount() <= 0 || Index < 0 || Index >= TargetCount()) {
    oldlib::ShowError("No targets defined!");
    return "";
  }
  return FSets[size_t(FCurrentSet)].Targets->item(Index)->text().toStdString();
}

// Checks the probe and the first target on disk; further targets are not examined. A hint text
// left in either box normally fails the check because it names no file. The error_code overloads
// report a bad path as false instead of throwing.
bool TfrmHpcMan::IsReady() const {
  if (SetCount() == 0 || TargetCount() <= 0) return false;
  const QString first = FSets[size_t(FCurrentSet)].Targets->item(0)->text();
  std::error_code ec;
  return fs::is_regular_file(first.toStdString(), ec) && fs::is_regular_file(GetProbe(), ec);
}

// Replaces the targets of set 0 with the project's targets and takes the first listed probe. With
// no targets in the project or no set, the existing input is left as it was; with no probes, the
// old probe text stays.
void TfrmHpcMan::AutoLoad() {
  ReadProjectLists();
  if (flsTargets->count() == 0 || FSets.empty()) return;
  QListWidget* targets = FSets[0].Targets;
  targets->clear();
  for (int i = 0; i < flsTargets->count(); ++i)
    targets->addItem(QString::fromStdString(TargetsFolder()) + flsTargets->item(i)->text());
  // The probe comes from the probe list.
  if (flsProbes->count() > 0)
    FSets[0].Probe->setText(QString::fromStdString(ProbesFolder()) + flsProbes->item(0)->text());
}

// Clearing first keeps repeated clicks from listing targets twice. It also empties the probe
// boxes, so a probe has to be chosen afterwards.
void TfrmHpcMan::btnAddAllClick() {
  btnClearAllClick();
  if (FSets.empty()) return;
  for (int i = 0; i < flsTargets->count(); ++i)
    FSets[0].Targets->addItem(QString::fromStdString(TargetsFolder()) +
                              flsTargets->item(i)->text());
}

void TfrmHpcMan::btnClearAllClick() {
  for (const TSet& set : FSets) {
    set.Targets->clear();
    set.Probe->clear();
  }
}

// Hides the window instead of destroying it, since the sets live in its widgets and are read
// afterwards. Set 0 becomes the one that the getters use.
void TfrmHpcMan::btnOkClick() {
  FCurrentSet = 0;
  hide();
}

// The hint must go before files are appended, or it would stay as item 0, the entry IsReady tests.
// takeItem hands the item over to the caller, hence the delete.
void TfrmHpcMan::DragEntered(QWidget* Control) {
  if (FCurrentSet >= 0 && FCurrentSet < SetCount()) {
    QListWidget* targets = FSets[size_t(FCurrentSet)].Targets;
    if (targets->count() > 0 && targets->item(0)->text() == TargetPlaceholder)
      delete targets->takeItem(0);
  }
  Control->setStyleSheet("background: #00ff00;");
}

void TfrmHpcMan::DropFiles(QWidget* Control, const std::vector<std::string>& Files) {
  // Clears the green highlight here as well, because a drop arrives without a DragLeave event.
  Control->setStyleSheet({});
  for (const TSet& set : FSets) {
    if (Control == set.Probe) {
      for (const std::string& f : Files)
        set.Probe->setText(QString::fromStdString(f));
    } else if (Control == set.Targets || Control == set.Targets->viewport()) {
      for (const std::string& f : Files)
        set.Targets->addItem(QString::fromStdString(f));
    }
  }
}

// Returning true keeps the event from the watched control, so its own drag handling does not run;
// false lets it through. Drags without URLs, such as plain text, are not taken on entry.
bool TfrmHpcMan::eventFilter(QObject* Watched, QEvent* Event) {
  auto* control = qobject_cast<QWidget*>(Watched);
  if (!control) return false;
  switch (Event->type()) {
  case QEvent::DragEnter: {
    auto* e = static_cast<QDragEnterEvent*>(Event);
    if (!e->mimeData()->hasUrls()) return false;
    DragEntered(control);
    e->acceptProposedAction();
    return true;
  }
  case QEvent::DragMove:
    static_cast<QDragMoveEvent*>(Event)->acceptProposedAction();
    return true;
  case QEvent::DragLeave:
    control->setStyleSheet({});
    return true;
  case QEvent::Drop: {
    auto* e = static_cast<QDropEvent*>(Event);
    std::vector<std::string> files;
    // Remote URLs are skipped because the sets hold file system paths.
    for (const QUrl& url : e->mimeData()->urls())
      if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    DropFiles(control, files);
    e->acceptProposedAction();
    return true;
  }
  case QEvent::KeyRelease: {
    // The cast is null for the probe box, where Delete keeps its editing role. selectedItems()
    // returns a separate list, so deleting an item, which also removes its row, does not disturb
    // the loop.
    auto* list = qobject_cast<QListWidget*>(control);
    if (list && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete)
      for (QListWidgetItem* item : list->selectedItems())
        delete item;
    return false;
  }
  default:
    return false;
  }
}

// Call it soon after construction: the destructor saves whatever the window shows, so without this
// call the stored position and AutoLoadFiles would be overwritten with initial values.
void TfrmHpcMan::LoadSettings() {
  platform::IniFile ini(FIniFile);
  move(ini.ReadInteger("HpcManager", "Left", 100), ini.ReadInteger("HpcManager", "Top", 255));
  chkAutoLoad->setChecked(ini.ReadBool("HpcManager", "AutoLoadFiles", false));
}

void TfrmHpcMan::SaveSettings() {
  platform::IniFile ini(FIniFile);
  ini.WriteInteger("HpcManager", "Left", x());
  ini.WriteInteger("HpcManager", "Top", y());
  ini.WriteBool("HpcManager", "AutoLoadFiles", chkAutoLoad->isChecked());
  ini.Save();
}

} // namespace mixora
