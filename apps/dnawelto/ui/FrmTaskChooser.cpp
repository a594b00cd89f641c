/*
 * Builds the start panel: two columns of clickable tasks, a side panel with recent items and info
 * buttons, and a strip of start-up options. A click on a task, by mouse or key, ends in
 * SetupProjManFor, which remembers the task ID, hides the panel if so configured and passes the ID
 * on through a callback; tool tasks are then run as well. The panel does no project work itself:
 * it reports to its owner through the On... callbacks, which are tested before each call and may
 * stay unset. One instance is registered for ShowTasksWindow, so it must be constructed before
 * that call. LoadIniFile restores position, options and last task, and the destructor saves them.
 */
#include "apps/dnawelto/ui/FrmTaskChooser.h"

#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/TaskIDs.h"

#include "foundation/ccINIFile.h"
#include "foundation/csSystem.h"
#include "platform/Assert.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace dnawelto {
namespace {

// Serves both as the INI section of position and check boxes and as the object name of the window.
constexpr const char* kFormSection = "frmTasks";
constexpr const char* kTaskSection = "Tasks";
constexpr const char* kLastTaskKey = "LastTaskID";

// Does not own the window: the constructor sets it as its last step and the destructor clears it.
TFrmTaskChooser* gTasksWindow = nullptr;

// Returns the widget with its own type, so that creating, naming and storing a control fit in one
// expression.
template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// "&&" is how a label shows one ampersand.
QString DisplayCaption(const char* caption) {
  return QString::fromUtf8(caption).replace("&&", "&");
}

// Text colours of the chooser's own look. They lie in the palette, not in style sheets: a skin's
// text colour then takes their place, on the skin's background.
const QColor kAccentColour(0x8E, 0x12, 0x16);
const QColor kSubHeadingColour(0x44, 0x44, 0x44);
const QColor kDescriptionColour(0x55, 0x55, 0x55);

// Works on a copy of the widget's palette and sets the role in all colour groups, so a disabled or
// inactive label keeps this colour too.
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

QColor KindColor(TTaskKind kind) {
  switch (kind) {
  case TTaskKind::Assembly:
    return QColor(0xB0, 0x1E, 0x23);
  case TTaskKind::Mutation:
    return QColor(0xC8, 0x5A, 0x19);
  case TTaskKind::Viewer:
    return QColor(0x1F, 0x6F, 0xA8);
  case TTaskKind::BatchProcessing:
    return QColor(0x2E, 0x7D, 0x32);
  case TTaskKind::Tool:
    return QColor(0x5E, 0x4B, 0x8B);
  }
  // Reached only by a kind that has no case above; the badge still gets a colour on which the
  // white number can be read.
  return Qt::darkGray;
}

// The picture of a task: a rounded badge in its kind's colour with the task number.
QPixmap TaskBadge(const RTaskInfo& task) {
  QPixmap pixmap(30, 30);
  // A new pixmap has undefined content; without this fill the corners outside the rounded badge
  // would show it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(KindColor(task.Kind));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(1, 1, 28, 28), 6, 6);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 30, 30), Qt::AlignCenter, QString::number(task.ID));
  return pixmap;
}

// The logo by which the borderless window is dragged.
QPixmap LogoPicture(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, width, 0);
  gradient.setColorAt(0, QColor(0x8E, 0x12, 0x16));
  gradient.setColorAt(1, QColor(0xD3, 0x3A, 0x2C));
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, width, height), 8, 8);
  painter.fillPath(path, gradient);
  // A small double helix on the left: two strands and the base pairs between them.
  const double middle = height / 2.0;
  const double amplitude = height / 3.4;
  // One full sine turn over 44 pixels; strand 1 is shifted by half a turn and so mirrors strand 0.
  // With a height of 64, middle is 32 and amplitude about 18.8: at x = 11 strand 0 lies near 50.8
  // and strand 1 near 13.2.
  auto strandY = [&](double x, int strand) {
    return middle + amplitude * std::sin(x / 44.0 * 2 * M_PI + strand * M_PI);
  };
  painter.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
  // The base pairs come first so that the brighter strands are painted over their ends.
  for (int x = 3; x < 44; x += 5)
    painter.drawLine(QPointF(14 + x, strandY(x, 0)), QPointF(14 + x, strandY(x, 1)));
  painter.setPen(QPen(QColor(255, 255, 255, 220), 2.5));
  for (int strand = 0; strand < 2; ++strand) {
    QPainterPath helix;
    helix.moveTo(14, strandY(0, strand));
    for (int x = 1; x <= 44; ++x)
      helix.lineTo(14 + x, strandY(x, strand));
    painter.drawPath(helix);
  }
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(22);
  painter.setFont(font);
  painter.setPen(Qt::white);
  // The helix ends at x = 58 (14 + 44), so text starting at 72 stays clear of it. The title sits
  // on the bottom of its box and the question below hangs from the top of its own, which keeps the
  // two lines together around the middle.
  painter.drawText(QRect(72, 0, width - 80, height / 2 + 8), Qt::AlignLeft | Qt::AlignBottom,
                   "DNA Welto Assembler");
  font.setBold(false);
  font.setPixelSize(12);
  painter.setFont(font);
  painter.drawText(QRect(72, height / 2 + 10, width - 80, height / 2 - 10),
                   Qt::AlignLeft | Qt::AlignTop, "What would you like to do?");
  return pixmap;
}

// A clickable task: its picture, its caption and one line that says what it does.
class TTaskLabel : public QFrame {
public:
  TTaskLabel(const RTaskInfo& task, std::function<void()> onClick, QWidget* parent)
      : QFrame(parent), FOnClick(std::move(onClick)) {
    setObjectName(QString("lblTask%1").arg(task.ID));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the label when the mouse enters or leaves; paintEvent depends on it to show
    // and remove the tint.
    setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(8);
    auto* badge = new QLabel(this);
    badge->setPixmap(TaskBadge(task));
    badge->setFixedSize(30, 30);
    layout->addWidget(badge, 0, Qt::AlignTop);
    // The caption in the text colour, the line below it in grey: both from the palette, so that
    // a skin's text colour replaces them.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* caption = new QLabel(this);
    caption->setTextFormat(Qt::RichText);
    caption->setWordWrap(true);
    // The caption is rich text, so it must be escaped after the doubled ampersand is reduced: "A
    // && B" becomes "A & B" and then "A &amp; B", which is shown as "A & B".
    caption->setText("<b>" + DisplayCaption(task.Caption).toHtmlEscaped() + "</b>");
    auto* description = new QLabel(QString::fromUtf8(task.Description), this);
    description->setWordWrap(true);
    SetTextColour(description, kDescriptionColour);
    texts->addWidget(caption);
    texts->addWidget(description);
    layout->addLayout(texts, 1);
  }

  // The common end of mouse and keyboard input; a disabled label or one without a handler ignores
  // both.
  void Click() {
    if (isEnabled() && FOnClick) FOnClick();
  }

protected:
  // Under the mouse a tint of the text colour: it reads in every skin.
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    if (!isEnabled() || !underMouse()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = palette().color(QPalette::WindowText);
    tint.setAlpha(20);
    QColor edge = tint;
    edge.setAlpha(70);
    painter.setPen(edge);
    painter.setBrush(tint);
    // Moving the edges in by half a pixel puts the one-pixel outline on pixel centres, where
    // antialiasing does not smear it over two rows.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
  // Acts on release and only inside the label, so a user can still back out by dragging off it
  // before letting go.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
  }
  // Other keys go on to the base class; swallowing them here would stop them from reaching the
  // parent widgets.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space)
      Click();
    else
      QFrame::keyPressEvent(event);
  }

private:
  std::function<void()> FOnClick;
};

// The style sheet leaves the text colour out on purpose: it is set through the palette, where a
// skin can replace it. A heading without a name keeps an empty object name.
QLabel* Heading(const QString& text, QWidget* parent, const char* name = nullptr) {
  auto* label = new QLabel(text, parent);
  if (name) label->setObjectName(name);
  label->setStyleSheet("QLabel { font-weight: bold; font-size: 13px;"
                       " border-bottom: 1px solid #E2B7AF; padding-bottom: 2px; }");
  SetTextColour(label, kAccentColour);
  return label;
}

QLabel* SubHeading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet("QLabel { font-style: italic; padding-left: 3px; }");
  SetTextColour(label, kSubHeadingColour);
  return label;
}

} // namespace

// Null before the chooser is constructed and again after it is destroyed, so callers must test the
// result.
TFrmTaskChooser* TasksWindow() { return gTasksWindow; }

// The order matters: the frame is first brought back from a minimised state so that FixCentration
// judges its normal geometry, and the minimised windows are handled last because that step does
// nothing while the frame is hidden.
void ShowTasksWindow() {
  TFrmTaskChooser* chooser = gTasksWindow;
  platform::Assert(chooser != nullptr, "ShowTasksWindow-Tasks window not created!");
  QWidget* frame = chooser->Frame();
  frame->showNormal();
  chooser->FixCentration();
  chooser->show();
  frame->show();
  frame->raise();
  // One pixel to the right makes an MDI child repaint.
  frame->move(frame->pos() + QPoint(1, 0));
  chooser->KeepMinimisedWindowsInSight();
}

TFrmTaskChooser::TFrmTaskChooser(QWidget* parent) : QWidget(parent) {
  setObjectName(kFormSection);
  setWindowTitle("Projects");
  // Equal minimum and maximum widths fix the width; the height may vary between kMinHeight and
  // kMaxHeight.
  setMinimumSize(kWidth, kMinHeight);
  setMaximumSize(kWidth, kMaxHeight);
  resize(kWidth, kMinHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xFA, 0xF8, 0xF6));
  setPalette(pal);
  // Must run before BuildTaskColumns, because AddTask writes into this vector by task ID. IDs
  // start at 1, so slot 0 stays null: a table of 15 tasks gives slots 0 to 15. An ID above the
  // table's size would have no slot.
  FTaskLabels.assign(TaskTable().size() + 1, nullptr);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(10, 10, 10, 8);
  root->setSpacing(8);

  imgRedLogo = Named(new QLabel(this), "imgRedLogo");
  // The 20 pixels taken off are the left and right margins of the root layout.
  imgRedLogo->setPixmap(LogoPicture(kWidth - 20, 64));
  imgRedLogo->setToolTip("Double click to close");
  imgRedLogo->setCursor(Qt::SizeAllCursor);
  // The logo is a plain label; eventFilter turns its mouse events into dragging and closing.
  imgRedLogo->installEventFilter(this);
  root->addWidget(imgRedLogo);

  auto* middle = new QHBoxLayout;
  middle->setSpacing(12);
  middle->addWidget(BuildTaskColumns(), 1);
  middle->addWidget(BuildSidePanel(), 0);
  root->addLayout(middle, 1);
  root->addWidget(BuildBottomStrip());

  gTasksWindow = this;
}

// SaveIniFile deals with INI file errors itself. Anything else derived from std::exception is
// caught here, because an exception that leaves a destructor ends the program.
TFrmTaskChooser::~TFrmTaskChooser() {
  try {
    SaveIniFile();
  } catch (const std::exception& e) {
    foundation::DebugOutput(e.what());
  }
  // A chooser created later may have registered itself meanwhile; its entry must survive the end
  // of this one.
  if (gTasksWindow == this) gTasksWindow = nullptr;
}

// Creates the label of a task from the task table and files it under its ID for TaskLabel. The
// route a click takes is chosen when it happens, from the captured ID.
QWidget* TFrmTaskChooser::AddTask(QWidget* parent, int TaskID) {
  const RTaskInfo* task = FindTask(TaskID);
  platform::Assert(task != nullptr, "Unknown task ID");
  auto* label = new TTaskLabel(
      *task,
      [this, TaskID] {
        // Mutation tasks travel as a tag one below their ID, which MutationDetectionClick turns
        // back into a task: a mutation task with ID 2 is passed as tag 1.
        if (IsMutationTask(TaskID))
          MutationDetectionClick(TaskID - 1);
        else
          TaskClick(TaskID);
      },
      parent);
  FTaskLabels[static_cast<size_t>(TaskID)] = label;
  return label;
}

// The layout is written out by hand with fixed IDs, so a task added to the table appears here only
// after it gets its own AddTask line; until then TaskLabel returns null for it.
QWidget* TFrmTaskChooser::BuildTaskColumns() {
  auto* area = new QWidget(this);
  auto* grid = new QHBoxLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(12);

  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(Heading("Sequence assembly", area));
  left->addWidget(AddTask(area, 1));
  auto* mutationHeading =
      Heading("Through sequence assembly/alignment", area, "lblMutationHeading");
  mutationHeading->setProperty("tag", 0); // shows its hint only
  mutationHeading->setToolTip("Mutation detection through sequence assembly/alignment");
  left->addSpacing(6);
  left->addWidget(mutationHeading);
  left->addWidget(SubHeading("from a single organism", area));
  left->addWidget(AddTask(area, 2));
  left->addWidget(AddTask(area, 3));
  left->addWidget(SubHeading("from different organisms", area));
  left->addWidget(AddTask(area, 4));
  left->addWidget(AddTask(area, 5));
  left->addWidget(AddTask(area, 6));
  left->addStretch(1);

  auto* right = new QVBoxLayout;
  right->setSpacing(2);
  right->addWidget(Heading("Batch assembly", area));
  right->addWidget(AddTask(area, 7));
  right->addWidget(AddTask(area, 8));
  auto* plate = Named(new QLabel("Batch assembly based on plate pattern", area), "lblPlatePattern");
  // A hidden widget takes no room in the layout, so the column shows no gap here.
  plate->hide();
  right->addWidget(plate);
  right->addSpacing(6);
  right->addWidget(Heading("Single sequence", area));
  right->addWidget(AddTask(area, 9));
  right->addWidget(SubHeading("mutation detection", area));
  right->addWidget(AddTask(area, 10));
  right->addSpacing(6);
  right->addWidget(Heading("Batch processing", area));
  right->addWidget(AddTask(area, 11));
  right->addWidget(AddTask(area, 12));
  right->addSpacing(6);
  right->addWidget(Heading("Tools", area));
  right->addWidget(AddTask(area, 13));
  right->addWidget(AddTask(area, 14));
  right->addWidget(AddTask(area, 15));
  right->addStretch(1);

  grid->addLayout(left, 1);
  grid->addLayout(right, 1);
  return area;
}

QWidget* TFrmTaskChooser::BuildSidePanel() {
  auto* side = new QWidget(this);
  side->setFixedWidth(220);
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);

  layout->addWidget(Heading("Recent items", side));
  auto* opens = new QHBoxLayout;
  // Links in the palette's link colour, which every skin keeps readable.
  auto link = [side](const char* name, const char* text) {
    // The target "open" is only a placeholder: QLabel reports the activation through linkActivated
    // and does not open it by itself.
    auto* label = Named(new QLabel(QString("<a href=\"open\">%1</a>").arg(text), side), name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setContentsMargins(2, 2, 2, 2);
    return label;
  };
  auto* openSample = link("lblOpenSample", "Open sample");
  auto* openProject = link("lblOpenProject", "Open project");
  // The panel is hidden before the callback runs, so it is already out of the way while the
  // callback does its work.
  connect(openSample, &QLabel::linkActivated, this, [this] {
    HideWhenAutoClose();
    if (OnOpenSample) OnOpenSample();
  });
  connect(openProject, &QLabel::linkActivated, this, [this] {
    HideWhenAutoClose();
    if (OnOpenProject) OnOpenProject();
  });
  opens->addWidget(openSample);
  opens->addWidget(openProject);
  opens->addStretch(1);
  layout->addLayout(opens);

  boxRecentFiles = Named(new QListWidget(side), "boxRecentFiles");
  boxRecentFiles->installEventFilter(this);
  // The row number is the only tie between a list entry and its full path, since the entry itself
  // shows a shortened text.
  connect(boxRecentFiles, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenRecentItem(boxRecentFiles->row(item)); });
  connect(boxRecentFiles, &QListWidget::itemClicked, this,
          [](QListWidgetItem* item) { SetStatusText(item->text()); });
  layout->addWidget(boxRecentFiles, 1);
  btnClearMRU = Named(new QPushButton("Clear", side), "btnClearMRU");
  btnClearMRU->setToolTip("Clear All Recent Items");
  connect(btnClearMRU, &QPushButton::clicked, this, [this] {
    // The list is emptied here first; the callback lets the owner drop its own record of the
    // items.
    SetRecentItems({});
    if (OnClearRecent) OnClearRecent();
  });
  layout->addWidget(btnClearMRU, 0, Qt::AlignRight);

  pnlInfoCenter = Named(new QFrame(side), "pnlInfoCenter");
  pnlInfoCenter->setFrameShape(QFrame::StyledPanel);
  // The selector names this one frame because QLabel is a QFrame too: a rule for QFrame alone
  // would also draw the border around the labels inside.
  pnlInfoCenter->setStyleSheet("QFrame#pnlInfoCenter { border: 1px solid #E2B7AF;"
                               " border-radius: 4px; }");
  auto* info = new QGridLayout(pnlInfoCenter);
  info->setContentsMargins(8, 6, 8, 8);
  info->setSpacing(4);
  auto* infoTitle = new QLabel("<b>Info center</b>", pnlInfoCenter);
  auto* closeInfo =
      Named(new QPushButton(QString::fromUtf8("\u2715"), pnlInfoCenter), "imgCloseInfo");
  closeInfo->setFlat(true);
  closeInfo->setFixedSize(18, 18);
  closeInfo->setToolTip("Close the 'Info Center' panel");
  connect(closeInfo, &QPushButton::clicked, this, [this] { ShowInfoCenter(false); });
  info->addWidget(infoTitle, 0, 0);
  info->addWidget(closeInfo, 0, 1, Qt::AlignRight);
  const char* commands[][2] = {{"btnTutorial", "Tutorial"}, {"btnManual", "Manual"},
                               {"btnEmail", "Email"},       {"btnContact", "Contact"},
                               {"btnDownload", "Download"}, {"btnOrder", "Order now"}};
  int row = 1;
  int column = 0;
  for (const auto& [name, caption] : commands) {
    auto* button = Named(new QPushButton(caption, pnlInfoCenter), name);
    // The caption doubles as the command handed to OnInfoCommand, so changing the button's text
    // also changes what the handler receives.
    const std::string command = caption;
    connect(button, &QPushButton::clicked, this, [this, command] {
      if (OnInfoCommand) OnInfoCommand(command);
    });
    // Switch2VideoTutorial uses this pointer without a test, so one entry must keep the caption
    // "Tutorial".
    if (command == "Tutorial") btnTutorial = button;
    info->addWidget(button, row, column);
    // Fills two columns row by row. Six buttons take rows 1 to 3 and leave row at 4 and column at
    // 0.
    if (++column == 2) column = 0, ++row;
  }
  lblPrice = Named(new QLabel(pnlInfoCenter), "lblPrice");
  lblPrice->setStyleSheet("QLabel { font-weight: bold; }");
  SetTextColour(lblPrice, kAccentColour);
  // Relies on an even number of buttons: after an odd one, row would still be the half-filled row
  // and the price would overlap its button.
  info->addWidget(lblPrice, row, 0, 1, 2, Qt::AlignHCenter);
  layout->addWidget(pnlInfoCenter);
  return side;
}

QWidget* TFrmTaskChooser::BuildBottomStrip() {
  auto* strip = new QFrame(this);
  strip->setObjectName("pnlBottom");
  strip->setStyleSheet("QFrame#pnlBottom { border-top: 1px solid #E2B7AF; }");
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(0, 6, 0, 0);
  // The name is also the INI key under which the option is stored, so renaming a box loses its
  // saved state. The checked value given here is the default LoadIniFile falls back on when that
  // key is missing.
  auto check = [strip, layout](const char* name, const char* caption, bool checked) {
    auto* box = Named(new QCheckBox(caption, strip), name);
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
  };
  chkShowTasks = check("chkShowTasks", "Show this panel at start up", true);
  chkProjClose = check("chkProjClose", "Automatically close this panel", false);
  chkLastTask = check("chkLastTask", "Remember last project", true);
  chkAutoOpen = check("chkAutoOpen", "Open this panel when project ends", true);
  layout->addStretch(1);
  btnClose = Named(new QPushButton("Close", strip), "btnClose");
  connect(btnClose, &QPushButton::clicked, this, [this] { CloseTasks_Click(); });
  layout->addWidget(btnClose);
  return strip;
}

// Null for an ID outside the table and for a task that has no label in the columns.
QWidget* TFrmTaskChooser::TaskLabel(int TaskID) const {
  if (TaskID < 1 || TaskID >= static_cast<int>(FTaskLabels.size())) return nullptr;
  return FTaskLabels[static_cast<size_t>(TaskID)];
}

// ---- Tasks ----

void TFrmTaskChooser::SetupProjManFor(int aTaskID, bool ShowManager) {
  // 0 stands for "no task", as when no last task was stored; the remembered task and the window
  // then stay as they are.
  if (aTaskID == 0) return;
  // Stored before the callbacks run; this is the value SaveIniFile writes for the next start.
  FLastTask = aTaskID;
  HideWhenAutoClose();
  if (OnSetProjManTask) OnSetProjManTask(aTaskID);
  if (ShowManager && OnShowProjMan) OnShowProjMan();
}

// A tool goes through the same setup as an assembly task, so it is remembered and the manager is
// shown, and only then is it run.
void TFrmTaskChooser::TaskClick(int TaskID) {
  SetupProjManFor(TaskID, true);
  if (!IsToolTask(TaskID)) return;
  HideWhenAutoClose();
  if (OnRunTool) OnRunTool(TaskID);
}

// A tag for which MutationTaskOfTag gives 0 belongs to no task and is ignored.
void TFrmTaskChooser::MutationDetectionClick(int Tag) {
  const int task = MutationTaskOfTag(Tag);
  if (task != 0) SetupProjManFor(task, true);
}

// Tools must go through TaskClick, because SetupProjManFor alone would select the tool without
// running it.
void TFrmTaskChooser::ReopenLastTask() {
  if (IsToolTask(FLastTask))
    TaskClick(FLastTask);
  else
    SetupProjManFor(FLastTask, true);
}

// Hides the frame rather than this widget; otherwise an empty MDI child would stay behind.
void TFrmTaskChooser::HideWhenAutoClose() {
  if (chkProjClose->isChecked()) Frame()->hide();
}

// ---- Start and end ----

void TFrmTaskChooser::LoadIniFile(bool FirstRun) {
  {
    // The inner block ends the INI object's life before the task callbacks below are called.
    foundation::TQuarnIniFile ini(kFormSection);
    QWidget* frame = Frame();
    // The position is taken only when both coordinates are stored; half a position would mix a
    // saved value with the current one.
    if (ini.ValueExists("Left") && ini.ValueExists("Top"))
      frame->move(ini.Read("Left", frame->x()), ini.Read("Top", frame->y()));
    // Each box's present state is the default for its key. The same four boxes are written in
    // SaveIniFile, so the two lists must be kept alike.
    for (QCheckBox* box : {chkProjClose, chkShowTasks, chkLastTask, chkAutoOpen})
      box->setChecked(ini.Read(box->objectName().toStdString(), box->isChecked()));
    ini.SetSection(kTaskSection);
    FLastTask = ini.Read(kLastTaskKey, 0);
  }
  // When the last task is not to be reopened, task 1 is selected without showing the manager,
  // which also replaces the ID just read.
  if (!FirstRun && chkLastTask->isChecked())
    ReopenLastTask();
  else
    SetupProjManFor(1, false);
  // Comes after the task setup, because that may hide the frame under the auto-close option; the
  // start-up option has the last word here.
  if (!chkShowTasks->isChecked() || FirstRun)
    Frame()->hide();
  else
    ShowTasksWindow();
  FixCentration();
}

// A file that cannot be written is only reported to the debug output, so the program can go on
// closing.
void TFrmTaskChooser::SaveIniFile() {
  try {
    foundation::TQuarnIniFile ini(kFormSection);
    const QWidget* frame = Frame();
    ini.Write("Left", frame->x());
    ini.Write("Top", frame->y());
    for (QCheckBox* box : {chkProjClose, chkShowTasks, chkLastTask, chkAutoOpen})
      ini.Write(box->objectName().toStdString(), box->isChecked());
    ini.SetSection(kTaskSection);
    ini.Write(kLastTaskKey, FLastTask);
    ini.UpdateFile();
  } catch (const platform::EIniFileException& e) {
    foundation::DebugOutput(std::string("Cannot save INI file to disk. File name: ") + e.what());
  }
}

// ---- Window ----

QWidget* TFrmTaskChooser::Frame() {
  // As an MDI child the chooser is moved, shown and hidden through its subwindow; on its own it is
  // its own frame. The cast gives null for a missing parent as well.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

// Only hides: the object, its options and the last task remain, and ShowTasksWindow can bring it
// back.
void TFrmTaskChooser::CloseTasks_Click() { Frame()->hide(); }

// The size of the widget the frame lies in. A top-level frame gives 0 by 0, which FixCentration
// and CenterIn take as "leave the position alone". The cast is needed because Frame is not const.
QSize TFrmTaskChooser::ClientSize() const {
  const QWidget* frame = const_cast<TFrmTaskChooser*>(this)->Frame();
  if (const QWidget* host = frame->parentWidget()) return host->size();
  return QSize(0, 0);
}

void TFrmTaskChooser::FixCentration() {
  const QWidget* frame = Frame();
  const QSize client = ClientSize();
  if (client.isEmpty()) return; // a top-level window has nothing to be centred in
  // Ten pixels of tolerance at the edges: in an area 1000 wide, x = 990 is kept and x = 991 is
  // centred again. This catches a position saved when the main window was larger.
  if (frame->y() < -10 || frame->x() < -10 || frame->x() > client.width() - 10) Center();
}

void TFrmTaskChooser::Center() { CenterIn(ClientSize()); }

void TFrmTaskChooser::CenterIn(const QSize& client) {
  QWidget* frame = Frame();
  if (client.isEmpty()) return;
  // The MDI area already lies between the tool bar and the status bar.
  const int left = (client.width() - frame->width()) / 2;
  // In an area shorter than the chooser its top (the logo it is dragged by) stays in sight.
  const int top = std::max(0, std::min((client.height() - frame->height()) / 3, 200));
  // A frame of 800 by 600 in an area of 1400 by 900 goes to (300, 100). With a height of 1500 the
  // third would be 300 and is capped at 200; with a height of 500 it would be negative and becomes
  // 0.
  frame->move(left, top);
}

// The chooser is nearly as tall as a small main window, so it would cover the row of minimised
// windows (the Project Manager's among them) that the area keeps at its bottom left: it steps to
// their right when the area has room for it there.
void TFrmTaskChooser::KeepMinimisedWindowsInSight() {
  auto* frame = qobject_cast<QMdiSubWindow*>(Frame());
  QMdiArea* area = frame ? frame->mdiArea() : nullptr;
  if (!area || frame->isHidden()) return;
  constexpr int kGap = 4;
  const QRect chooser = frame->geometry();
  // -1 means that no minimised window is covered, and the chooser then stays where it is.
  int coveredRight = -1;
  for (const QMdiSubWindow* window : area->subWindowList())
    if (window != frame && window->isMinimized() && window->isVisible() &&
        window->geometry().intersects(chooser))
      coveredRight = std::max(coveredRight, window->geometry().right());
  // QRect::right() is the last column inside the window, hence the + 1. A window covering columns
  // 0 to 199 gives 204, and a chooser 800 wide then moves only if the viewport is at least 1004
  // wide.
  const int left = coveredRight + 1 + kGap;
  if (coveredRight >= 0 && left + chooser.width() <= area->viewport()->width())
    frame->move(left, chooser.y());
}

void TFrmTaskChooser::ShowInfoCenter(bool visible) { pnlInfoCenter->setVisible(visible); }

// Asks for the panel's own hidden state; isVisible would also be false whenever the chooser itself
// is hidden.
bool TFrmTaskChooser::InfoCenterVisible() const { return !pnlInfoCenter->isHidden(); }

void TFrmTaskChooser::Switch2VideoTutorial() {
  ShowTasksWindow();
  btnTutorial->setFocus();
  // Twenty blinks, 70 ms apart, driven by the event loop so the window keeps painting.
  auto* timer = new QTimer(this);
  // Shared because the counter must outlive this method; it is released together with the
  // connection when the timer is deleted.
  auto toggles = std::make_shared<int>(0);
  connect(timer, &QTimer::timeout, this, [this, timer, toggles] {
    btnTutorial->setVisible(!btnTutorial->isVisible());
    // Each timeout flips the button once, so 20 timeouts last about 1.4 seconds. The button is
    // shown explicitly at the end, whatever state the last flip left it in.
    if (++*toggles >= 20) {
      btnTutorial->setVisible(true);
      timer->deleteLater();
    }
  });
  // The timer is the context object of the delayed start: if the chooser is destroyed within these
  // 100 ms, the timer goes with it and the start is dropped.
  QTimer::singleShot(100, timer, [timer] { timer->start(70); });
}

// Returning true ends the handling of an event; everything not handled here goes to the base
// class.
bool TFrmTaskChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgRedLogo) {
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      CloseTasks_Click();
      return true;
    case QEvent::MouseButtonPress:
      FDragging = true;
      // Global coordinates are needed because the logo moves along with the window, which would
      // shift positions relative to it during the drag.
      FDragStart = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      return true;
    case QEvent::MouseMove:
      if (FDragging) {
        const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        Frame()->move(Frame()->pos() + (now - FDragStart));
        // The start point follows the mouse, so each event adds only the latest step: from 500 to
        // 510 moves the frame by 10, and the next event counts from 510.
        FDragStart = now;
      }
      return true;
    case QEvent::MouseButtonRelease:
      FDragging = false;
      return true;
    default:
      break;
    }
  } else if (watched == boxRecentFiles && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The row is -1 when nothing is current, which OpenRecentItem rejects.
      OpenRecentItem(boxRecentFiles->currentRow());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Recent items ----

std::string TFrmTaskChooser::RecentItemText(const std::string& FullPath) {
  // With an error code is_directory returns false for a missing or unreadable path, where the
  // other overload could throw.
  std::error_code ec;
  if (FullPath.empty() || FullPath.back() == '/' || std::filesystem::is_directory(FullPath, ec))
    return FullPath;
  const std::filesystem::path path(FullPath);
  const std::string folder = path.parent_path().filename().string();
  // Shows the last folder and the file name: "/data/run1/a.scf" becomes "run1/a.scf". A file
  // directly under the root or without a folder shows its name alone.
  return folder.empty() ? path.filename().string() : folder + "/" + path.filename().string();
}

void TFrmTaskChooser::SetRecentItems(const std::vector<std::string>& FullPaths) {
  // Paths and list rows must stay in step, entry for entry, because OpenRecentItem uses the row as
  // an index here; duplicates keep their own rows.
  FRecentPaths = FullPaths;
  boxRecentFiles->clear();
  for (const std::string& path : FullPaths)
    boxRecentFiles->addItem(QString::fromStdString(RecentItemText(path)));
}

// Ignores rows outside the list and hands over the full path, not the shortened text. It does not
// apply the auto-close option itself.
void TFrmTaskChooser::OpenRecentItem(int Row) {
  if (Row < 0 || Row >= static_cast<int>(FRecentPaths.size())) return;
  if (OnOpenRecent) OnOpenRecent(FRecentPaths[static_cast<size_t>(Row)]);
}

} // namespace dnawelto
