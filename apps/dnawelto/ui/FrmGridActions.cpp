// The assembly window's actions: their captions, shortcuts and handlers, the menus that join the
// main menu bar, the grid's pop-up menus and the enabling of the actions for the active sample.
// The actions that write files are in FrmGridExport.cpp.
#include "apps/dnawelto/ui/FrmGrid.h"

#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/cmVclUtils.h"
#include "foundation/ui/csSystemUi.h"
#include "platform/Assert.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace dnawelto {

using assembly::viContigAsm;

namespace {
// Bases of a sample go to the clipboard in up to this many attempts.
constexpr int kClipboardAttempts = 20;

// The bytes are read as UTF-8, so names with accents or other non-ASCII letters reach the window
// intact as long as the std::string holds UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Sample files that can be written back in their own format.
bool CanBeSavedBack(const sequence::TCubeStream& Cube) {
  // The answer depends on the sample's type alone, not on whether its file still exists or can be
  // written. DecideMenusVisibility uses it to enable actSmplSave, so a new type listed here also
  // needs a look at the target name SaveCurrentSample builds for it.
  switch (Cube.ParentType()) {
  case sequence::bfTXT:
  case sequence::bfSEQ:
  case sequence::bfFAS:
  case sequence::bfSCF:
    return true;
  default:
    return false;
  }
}
// The active chromatogram, else the one of the active sample.
TChromaDisplay* ActiveChromaOf(const TFrmGrid& Form) {
  // The chromatogram the host reports as active wins, even when the grid has another sample
  // active. The result is null when there is neither, or when the host has none for the sample, so
  // callers test it before use.
  if (auto* chroma = Form.ChromatogramSup->ActiveChroma()) return chroma;
  auto* sample = Form.Grid->GetActiveCub();
  return sample ? Form.ChromatogramSup->GetChroma(sample) : nullptr;
}
} // namespace

// Builds an action, wires its handler and registers it with the window. The window is the parent
// and deletes the action. Name becomes the object name, while Caption is also a lookup key:
// ActionByCaption compares the full text, ampersand included.
QAction* TFrmGrid::NewAction(const char* Name, const char* Caption, const QKeySequence& Shortcut,
                             std::function<void()> Handler) {
  auto* action = new QAction(QString::fromUtf8(Caption), this);
  action->setObjectName(Name);
  action->setShortcut(Shortcut);
  // The key works only while the focus is in a widget the action was added to or in one of its
  // children. Two assembly windows can therefore hold the same keys without Qt finding them
  // ambiguous.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // An action that fails tells the user and leaves the window working.
  connect(action, &QAction::triggered, this, [Handler = std::move(Handler)] {
    // Qt does not support exceptions thrown through its signal delivery, so they have to be
    // stopped inside the slot itself.
    try {
      Handler();
    } catch (const std::exception& e) {
      foundation::ShowError(e.what());
    }
  });
  // A shortcut works only through the widgets its action belongs to. Adding it to the window makes
  // the key independent of the menus the action is later put in.
  addAction(action);
  ViewerAction << action;
  return action;
}

// Reuses NewAction for the naming and registration but gives it an empty handler, because the work
// hangs on toggled and not on triggered. A click emits both signals, whereas setChecked from code
// emits toggled alone.
QAction* TFrmGrid::NewCheckAction(const char* Name, const char* Caption, bool Checked,
                                  std::function<void(bool)> Handler) {
  QAction* action = NewAction(Name, Caption, QKeySequence(), [] {});
  action->setCheckable(true);
  // The start state is set before toggled is connected, so Handler does not run for it. The view
  // has to start out in the same state by itself: actHighlightLowQv, for example, is created
  // checked without any recolouring.
  action->setChecked(Checked);
  // The views follow the check state however it changes (menu, strip box or a loaded project).
  connect(action, &QAction::toggled, this, [Handler = std::move(Handler)](bool checked) {
    try {
      Handler(checked);
    } catch (const std::exception& e) {
      foundation::ShowError(e.what());
    }
  });
  return action;
}

// A menu entry with a caption of its own for an action: it runs the action and follows its
// enabled, visible and checked states.
QAction* TFrmGrid::MenuEntry(QAction* Action, const char* Caption, const QKeySequence& Shortcut) {
  // The entry is a second QAction owned by the window. It gets no object name and does not join
  // ViewerAction, so code that goes through that collection meets the real action and not its menu
  // twin.
  auto* entry = new QAction(QString::fromUtf8(Caption), this);
  entry->setShortcut(Shortcut);
  entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Both pointers are captured by value, since the lambda outlives this call as a slot of the
  // changed signal.
  auto follow = [entry, Action] {
    entry->setEnabled(Action->isEnabled());
    entry->setVisible(Action->isVisible());
  };
  // The changed signal reports later changes only, so the present state has to be copied once by
  // hand.
  follow();
  // With the entry as context object the connection ends when the entry is deleted, and follow
  // cannot then run on a dead pointer.
  connect(Action, &QAction::changed, entry, follow);
  // The entry has no handler of its own. Going through trigger() keeps the action's error
  // handling, and an action that was explicitly disabled ignores the call.
  connect(entry, &QAction::triggered, Action, [Action] { Action->trigger(); });
  // An entry with a key must belong to the window for that key to work outside the menu. One
  // without a key is reached through its menu alone.
  if (!Shortcut.isEmpty()) addAction(entry);
  return entry;
}

// Runs in a fixed order: the actions that already exist are registered, the others are created,
// and then the menus are built from their pointers. CreateMenus must stay after the last
// NewAction, or a menu would be given a pointer that is not set yet.
void TFrmGrid::CreateViewerActions() {
  using K = QKeySequence;
  // Wraps a handler that needs a sample. The active sample is looked up at each trigger and not
  // when the action is created, and without one the action silently does nothing. The body is
  // copied into the returned lambda, which lives as long as the connection.
  auto withActive = [this](auto body) {
    return [this, body] {
      if (auto* sample = Grid->GetActiveCub()) body(*sample);
    };
  };
  // The actions made with the window come first.
  for (auto [action, name] : {std::pair{actSaveProj, "actSaveProj"},
                              {actSmplRem, "actSmplRem"},
                              {actOffset, "actOffset"},
                              {mmuShowSearch, "mmuShowSearch"},
                              {mmuSearchAgain, "mmuSearchAgain"},
                              {actMarkMismatch, "actMarkMismatch"},
                              {actMarkSolved, "actMarkSolved"},
                              {actMarkClear, "actMarkClear"},
                              {mnuCleanLowQEnds, "mnuCleanLowQEnds"}}) {
    // These actions must exist before this method runs, as the pointers are used without a test.
    // Only the name and the registration are added; captions, keys and handlers are left as they
    // are.
    action->setObjectName(name);
    ViewerAction << action;
  }

  // ---- Copies ----
  actCopyContig = NewAction("actCopyContig", "&Copy contig", K("Shift+Ctrl+C"),
                            [this] { Grid->CopyContigToClipboard(); });
  // BindViewEvents finds this action by its exact caption, both to enable it with the selection
  // and to run it for the grid's copy event. A changed caption or a moved ampersand has to be
  // repeated there, or the lookup returns null and the link is lost without a message.
  actCopySelection = NewAction("actCopySelection", "Copy se&lected bases", K("Ctrl+L"),
                               [this] { actCopySelExecute(); });
  // Its caption is also looked up in BindViewEvents. The flag true is what separates it from
  // actCopySelExecute, which passes false to the same grid method.
  actCopyNoGaps = NewAction("actCopyNoGaps", "Copy &selected (no gaps)", K(),
                            [this] { Grid->CopySelectedToClipboard(true); });
  actCopySeq = NewAction("actCopySeq", "Copy entire seq&uence", K("Ctrl+U"),
                         withActive([this](sequence::TCubeStream& sample) {
                           // The contig line takes the grid's own contig copy, the same as
                           // actCopyContig. Any other sample puts its whole base string on the
                           // clipboard, whatever is selected.
                           if (sample.IsContig)
                             Grid->CopyContigToClipboard();
                           else
                             foundation::SetClipboardText(sample.Bases(), kClipboardAttempts);
                         }));
  // Here the chromatogram fills the clipboard itself, while the action below receives an image and
  // sets it. With no chromatogram to be found, both leave the clipboard as it was.
  actCopyChroma = NewAction("actCopyChroma", "Copy chroma (&visible part)", K(), [this] {
    if (auto* chroma = ActiveChromaOf(*this)) chroma->ChromaAsBitmapVisClpbrd();
  });
  actCopyChromaAll = NewAction("actCopyChromaAll", "Copy visible c&hromatogram", K(), [this] {
    if (auto* chroma = ActiveChromaOf(*this))
      QApplication::clipboard()->setImage(chroma->ChromaAsBitmapAll());
  });
  actSaveChromas = NewAction("actSaveChromas", "Save all chromatograms as bitmap", K(),
                             [this] { SaveChromasAsBitmap(); });
  actDebugToBMP = NewAction("actDebugToBMP", "Debug to &BMP", K(), [this] { DebugToBmp(); });

  // ---- Bookmarks, trust and base editing ----
  actBookmarkSet = NewAction("actBookmarkSet", "&Set bookmark", K("Ctrl+B"), [this] {
    // Bookmarks count as a change of the project, so setting or clearing one marks it as modified.
    Grid->BookmarkSet();
    Edited();
  });
  actBookmarkClr = NewAction("actBookmarkClr", "&Clear bookmark", K("Ctrl+D"), [this] {
    Grid->BookmarkClear();
    Edited();
  });
  // The captions of the two trust actions are lookup keys for the grid's OnTrustChanged handler in
  // BindViewEvents and have to stay the same in both places.
  actTrustOn = NewAction("actTrustOn", "Mark as &trusted", K(Qt::CTRL | Qt::Key_Plus), [this] {
    Grid->ChangeTrust(assembly::trTrusted);
    Edited();
    SetStatusText("Base(s) marked as trusted");
  });
  actTrustOff = NewAction("actTrustOff", "Mark as &untrusted", K(Qt::CTRL | Qt::Key_Minus), [this] {
    Grid->ChangeTrust(assembly::trUntrusted);
    Edited();
    SetStatusText("Base(s) marked as not trusted");
  });
  // Both start disabled, and it is the grid's OnTrustChanged event that enables them when the
  // trust can be changed.
  actTrustOn->setEnabled(false);
  actTrustOff->setEnabled(false);
  actEditBase = NewAction("actEditBase", "Edit base  (Double click)", K(), [this] {
    NewTutorialMessage("There is a better way to edit that base: just double click it.");
    // Opening the editor changes no base yet, so Edited is not called. The OnBaseEdited handler in
    // BindViewEvents marks the project as modified once a base is really edited.
    Grid->ShowMyEditor();
    UpdateCaption();
  });
  actInsertBase = NewAction("actInsertBase", "&Insert base", K(Qt::Key_Insert), [this] {
    // On the row of an input sample only that row receives a gap, and the cursor moves on. On
    // other rows, such as the contig, a whole column is inserted and the cursor is not moved here.
    // Either way the project counts as modified.
    if (Grid->IsInputLine(Grid->Row())) {
      Grid->InsertGap(Grid->Row());
      Grid->MoveCursorRight();
    } else {
      Grid->InsertColumn();
    }
    Edited();
  });
  actInsertColumn =
      NewAction("actInsertColumn", "Insert colum&n", K(Qt::SHIFT | Qt::Key_Insert), [this] {
        // Unlike actInsertBase this ignores which row is active and inserts a column in every
        // case.
        Grid->InsertColumn();
        Edited();
      });
  // The key names in these captions are read by the grid itself (Space, Del, Shift+Del).
  ActDelClear =
      NewAction("ActDelClear", "Clear base                            Space", K(), [this] {
        Grid->ClearBase();
        Edited();
      });
  actDeleteBase =
      NewAction("actDeleteBase", "Delete &base(s)                      Del", K(), [this] {
        // The grid gets the row here, so the deletion concerns one line, whereas actDeleteCol
        // below passes the cursor's column.
        Grid->DeleteBases(Grid->Row());
        Edited();
      });
  actDeleteCol =
      NewAction("actDeleteCol", "Delete c&olumn(s)                Shift+Del", K(), [this] {
        Grid->DeleteCol(Grid->CursorPos());
        Edited();
      });
  actDeleteCol->setStatusTip("Delete the column under cursor.");
  // Taking the text from the status tip keeps the two hints equal when the wording changes.
  actDeleteCol->setToolTip(actDeleteCol->statusTip());
  actCropLeft = NewAction("actCropLeft", "Crop left", K("Shift+Ctrl+Left"), [this] {
    Grid->CropLeft();
    Edited();
  });
  actCropRight = NewAction("actCropRight", "Crop right", K("Shift+Ctrl+Right"), [this] {
    Grid->CropRight();
    Edited();
  });
  actSelToLeft =
      NewAction("actSelToLeft", "Select from cursor to le&ft", K(Qt::CTRL | Qt::Key_Comma), [this] {
        // Selecting changes no data, so only the caption is refreshed and the project is not
        // marked as modified.
        Grid->SelectToLeft();
        UpdateCaption();
      });
  actSelToRight = NewAction("actSelToRight", "Select from cursor to &right",
                            K(Qt::CTRL | Qt::Key_Period), [this] {
                              Grid->SelectToRight();
                              UpdateCaption();
                            });
  // The standard undo of the focused text box (the search box, the in-cell base editor).
  EditUndo = NewAction("EditUndo", "&Undo", K("Ctrl+Z"), [] {
    // focusWidget is null when no widget of the program has the focus, and qobject_cast then gives
    // null as well. With the focus on anything but these two kinds of text box, the grid included,
    // the action does nothing.
    QWidget* focused = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(focused))
      edit->undo();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focused))
      text->undo();
  });

  // ---- Samples ----
  actSmplAdd =
      NewAction("actSmplAdd", "Add ne&w sample...", K("Ctrl+Ins"), [this] { AddSampleDialog(); });
  actSmplSave = NewAction("actSmplSave", "&Save current sample", K("Shift+Alt+S"),
                          [this] { SaveCurrentSample(); });
  actSmplSaveAs = NewAction("actSmplSaveAs", "Save current sample &as...", K("Ctrl+Alt+S"),
                            [this] { SaveCurrentSampleAsDialog(); });
  actExpMultiFasta = NewAction("actExpMultiFasta", "Save all samples as multi&Fasta ...",
                               K("Ctrl+Alt+F"), [this] { ExportMultiFastaDialog(); });
  actExpAlignment = NewAction("actExpAlignment", "Export alignment as te&xt file...", K(),
                              [this] { ExportAlignmentDialog(); });
  actExportBack = NewAction("actExportBack", "Save all samples to f&older ...", K(),
                            [this] { ExportBackDialog(); });
  actProperty = NewAction("actProperty", "Sample &properties", K(Qt::CTRL | Qt::Key_Return),
                          withActive([](sequence::TCubeStream& sample) {
                            // The sample is shown as text only and nothing is changed, so neither
                            // Edited nor UpdateCaption follows.
                            foundation::ShowInfo(sample.PropertiesWithName() + "\r\n\r\n" +
                                                     "Press 'Control+C' now to copy data to "
                                                     "clipboard.",
                                                 "Sample properties");
                          }));
  actLocateSample = NewAction(
      "actLocateSample", "Locate sample", K(), withActive([](sequence::TCubeStream& sample) {
        // The folder is checked first, because the sample's file may have been moved since the
        // project was made.
        const std::string folder = foundation::ExtractFolder(sample.FileName(), true);
        if (foundation::DirectoryExistMsg(folder)) foundation::ShellExplore(folder);
      }));
  actViewAlone = NewAction(
      "actViewAlone", "View sample alone", K(), withActive([](sequence::TCubeStream& sample) {
        // A part shares its file with other sequences, and opening that file would show more than
        // this sample. Such a sample gets an explanation instead, and only the others have their
        // file looked for on disk.
        if (sample.IsPart)
          foundation::ShowInfo("This sequence is part of a multi-sequence (such as "
                               "multi-Fasta or GBK) and it cannot be viewed individually.",
                               "Multi sequence file");
        else if (foundation::FileExistsMsg(sample.FileName()))
          OpenFileInViewerMode(Q(sample.FileName()));
      }));
  actReverseSmpl = NewAction("actReverseSmpl", "&Reverse complement", K("Ctrl+H"),
                             withActive([this](sequence::TCubeStream& sample) {
                               // The sample is reversed in memory, then reloaded into the grid so
                               // that the grid shows the new order, and last the project is marked
                               // as modified. DecideMenusVisibility allows this only outside
                               // contig assembly and for samples with a chromatogram.
                               sample.Reverse();
                               Grid->ReLoadCub(&sample);
                               Edited();
                             }));
  actViewSeq = NewAction("actViewSeq", "&View bases", K(), [] {});
  // The handler is empty, so the action must not be offered. DecideMenusVisibility hides it again
  // at each call and does not pass it to ShowAction, which would make it visible.
  actViewSeq->setVisible(false);

  // ---- Project and contig ----
  actSavePrjAs =
      NewAction("actSavePrjAs", "Save project &as...", K(), [this] { SavePrjAsDialog(); });
  actSaveContig =
      NewAction("actSaveContig", "&Save contig", K("Shift+Ctrl+S"), [this] { SaveContigClick(); });
  actSaveContigAs =
      NewAction("actSaveContigAs", "Save contig &as...", K(), [this] { SaveContigAsDialog(); });
  actSaveContigRC =
      NewAction("actSaveContigRC", "Save contig as RC", K(), [this] { SaveContigRC(); });
  actViewContig =
      NewAction("actViewContig", "&View contig", K("Ctrl+Alt+V"), [this] { ViewContig(); });
  actViewContigRC = NewAction("actViewContigRC", "View &RC of contig", K("Shift+Ctrl+R"),
                              [this] { ViewContigRC(); });

  // ---- View switches ----
  actRainbowBkg = NewCheckAction("actRainbowBkg", "&Use rainbow colors", false,
                                 [this](bool checked) { ApplyRainbow(checked); });
  actHighlightLowQv =
      NewCheckAction("actHighlightLowQv", "Highlight lo&w quality bases", true, [this](bool c) {
        // Recolouring goes over all samples, so it is skipped when the grid already has the wanted
        // value. That is the case when the check mark is only being brought in line with the grid.
        if (Grid->HighlightLowQV() == c) return;
        Grid->SetHighlightLowQV(c);
        Grid->RecomputeColorAllCubes();
      });
  actHilightMism = NewCheckAction("actHilightMism", "Hi&ghlight mismatches", true, [this](bool c) {
    // The same guard as for low quality bases: no change, no recolouring.
    if (Grid->HilightMismat() == c) return;
    Grid->SetHilightMismat(c);
    Grid->RecomputeColorAllCubes();
  });
  actHilightIupac = NewCheckAction("actHilightIupac", "Highlight IUPAC bases", true,
                                   [this](bool c) { ApplyHilightIUPACs(c); });
  // NewCheckAction takes no key, so it is set afterwards. The shortcut context and the link to the
  // window are in place by then.
  actHilightIupac->setShortcut(K("Shift+Ctrl+P"));
  actShowOrigBases = NewCheckAction("actShowOrigBases", "Show original bases", false,
                                    [this](bool c) { ApplyShowOrigBases(c); });
  actShowOrigBases->setShortcut(K("Ctrl+Alt+O"));
  actExtendedSel = NewCheckAction("actExtendedSel", "Extended selection", false,
                                  [this](bool c) { Grid->SetExtendedSel(c); });
  // This switch and the next start checked without running their handlers, so the tool box and the
  // linked scrolling must be on by default in the views.
  mnuShowToolBox = NewCheckAction("mnuShowToolBox", "Show tool bo&x", true,
                                  [this](bool c) { ChromatogramSup->SetShowToolBox(c); });
  mnuLinkedScroll = NewCheckAction("mnuLinkedScroll", "&Scroll grid && chromas together", true,
                                   [this](bool c) { Grid->LinkScrolls = c; });

  // ---- Search ----
  mmuJump = NewAction("mmuJump", "&Jump to ...", K(), [this] {
    // The search panel serves for jumping too, so it is shown and brought to the front before its
    // box is used.
    pnlSearch->show();
    pnlSearch->raise();
    // Only the untouched prompt is replaced. A text the user typed, say "ACGT", stays in the box,
    // and it is selected below so that the next key replaces it.
    if (edtSearchBox->text().compare("Insert the sequence here", Qt::CaseInsensitive) == 0)
      edtSearchBox->setText("Jump to base position...");
    foundation::SetFocusSafe(edtSearchBox);
    edtSearchBox->selectAll();
  });

  // Hidden, without effect.
  actMarkAs53 = NewAction("actMarkAs53", "Mark sample as 5'-&3'", K(), [] {});
  actMarkAsRef = NewAction("actMarkAsRef", "Mark sample as &reference", K(), [] {});
  // PopupMenuHeader lists both actions, and DecideMenusVisibility does not touch them, so this is
  // what keeps them out of sight.
  actMarkAs53->setVisible(false);
  actMarkAsRef->setVisible(false);

  // A debugging aid for testers only, until a line becomes active.
  actDebugToBMP->setVisible(foundation::TAppData::TesterMode());

  // Fills the Ask... functions that the save, add and export handlers call. The handlers read them
  // only when triggered, so it is enough that they are set before the user can act.
  InstallDefaultDialogs();
  CreateMenus();
  // The grid receives the menus that CreateMenus has just built, so these two lines cannot move
  // above that call.
  Grid->PopupMenuBody = PopupGridBody;
  Grid->PopupMenuHeader = PopupMenuHeader;
  // No sample is active yet. DecideMenusVisibility decides about this menu again when the first
  // line becomes active.
  mnuContig->menuAction()->setEnabled(false);
}

// The menus hold the shared action objects and not copies. An action found in the Edit menu and in
// the grid's pop-up menu is enabled, hidden or checked in both at once. The menus belong to the
// window, and adding an action to one does not hand over its ownership.
void TFrmGrid::CreateMenus() {
  auto menu = [this](const char* name, const char* caption) {
    auto* m = new QMenu(QString::fromUtf8(caption), this);
    m->setObjectName(name);
    return m;
  };
  mnuProject = menu("mnuProject", "&Project");
  mnuProject->addActions({actSaveProj, actSavePrjAs});
  mnuProject->addSeparator();
  mnuProject->addActions({actSmplAdd, actSmplRem});
  mnuProject->addSeparator();
  mnuProject->addAction(actExpAlignment);

  mnuEdit = menu("mnuEdit", "&Edit");
  mnuEdit->addAction(EditUndo);
  mnuEdit->addSeparator();
  mnuEdit->addActions({actCopySelection, actCopyNoGaps, actCopySeq, actCopyContig});
  mnuEdit->addSeparator();
  mnuEdit->addActions({actEditBase, actInsertBase, actInsertColumn, ActDelClear});
  // Crop is a submenu of Edit and is therefore missing from MainMenu below.
  mnuCrop = menu("mnuCrop", "Crop");
  mnuCrop->addActions({actDeleteBase, actDeleteCol});
  mnuCrop->addSeparator();
  mnuCrop->addActions({actCropRight, actCropLeft});
  mnuCrop->addSeparator();
  mnuCrop->addActions({actSelToLeft, actSelToRight});
  mnuEdit->addMenu(mnuCrop);
  mnuEdit->addSeparator();
  mnuEdit->addActions({actBookmarkSet, actBookmarkClr});
  mnuEdit->addSeparator();
  mnuEdit->addActions({actTrustOn, actTrustOff});

  mnuSearch = menu("mnuSearch", "&Search");
  mnuSearch->addActions({mmuShowSearch, mmuSearchAgain, mmuJump});

  mnuSamples = menu("mnuSamples", "Sa&mples");
  mnuSamples->addActions({actSmplSave, actSmplSaveAs, actExpMultiFasta, actExportBack});
  mnuSamples->addSeparator();
  mnuSamples->addActions({mnuCleanLowQEnds, actViewSeq, actReverseSmpl, actShowOrigBases});
  mnuSamples->addSeparator();
  mnuSamples->addActions({actLocateSample, actViewAlone, actProperty});

  mnuChromatograms = menu("mnuChromatograms", "C&hromatograms");
  // Two entries carry captions that differ from those of their actions. Ctrl+Alt+H belongs to the
  // entry, because actCopyChromaAll was created without a key.
  mnuCopyChromaAll =
      MenuEntry(actCopyChromaAll, "Copy entire c&hromatogram", QKeySequence("Ctrl+Alt+H"));
  mnuCopyChroma = MenuEntry(actCopyChroma, "Copy visible chromatogram", QKeySequence());
  mnuChromatograms->addActions({mnuCopyChromaAll, mnuCopyChroma, actSaveChromas});
  mnuChromatograms->addSeparator();
  mnuChromatograms->addActions({mnuShowToolBox, actDebugToBMP});

  // In the caption of mnuViewContig the text after the tab is drawn in the menu's shortcut column.
  // Giving the entry the key for real as well would put one key on two actions of the same window,
  // which Qt treats as ambiguous and then runs neither.
  mnuContig = menu("mnuContig", "Conti&g");
  // The action holds the shortcut; the entry shows it.
  mnuViewContig = MenuEntry(actViewContig, "&View saved contig\tCtrl+Alt+V", QKeySequence());
  mnuContig->addActions({actSaveContig, actSaveContigAs, actSaveContigRC, actCopyContig});
  mnuContig->addSeparator();
  mnuContig->addActions({mnuViewContig, actViewContigRC});
  mnuContig->addSeparator();
  mnuContig->addActions({actMarkSolved, actMarkMismatch, actMarkClear});

  mnuAssemblyGrid = menu("mnuAssemblyGrid", "Assembly &grid");
  mnuAssemblyGrid->addActions({actRainbowBkg, actHighlightLowQv, actHilightIupac, actHilightMism});
  mnuAssemblyGrid->addSeparator();
  mnuAssemblyGrid->addActions({actOffset, actExtendedSel, mnuLinkedScroll});

  MainMenu = {mnuProject,       mnuEdit,   mnuSearch,      mnuSamples,
              mnuChromatograms, mnuContig, mnuAssemblyGrid};

  // The pop-up menus need no caption, as they open at the mouse and are not part of MainMenu. They
  // reuse the actions above, so no enabling code is needed for them.
  PopupGridBody = menu("PopupGridBody", "");
  PopupGridBody->addActions({actCopySelection, actCopyContig});
  PopupGridBody->addSeparator();
  PopupGridBody->addActions({actEditBase, actInsertBase, actInsertColumn, actDeleteBase});
  PopupGridBody->addSeparator();
  PopupGridBody->addActions({actBookmarkSet, actBookmarkClr});
  PopupGridBody->addSeparator();
  PopupGridBody->addActions({actTrustOn, actTrustOff});
  PopupGridBody->addSeparator();
  PopupGridBody->addActions({actMarkSolved, actMarkMismatch, actMarkClear});
  PopupGridBody->addSeparator();
  PopupGridBody->addAction(actViewContigRC);

  PopupMenuHeader = menu("PopupMenuHeader", "");
  PopupMenuHeader->addActions({actSmplAdd, actSmplRem});
  PopupMenuHeader->addSeparator();
  PopupMenuHeader->addActions({actSmplSave, actSmplSaveAs, actExpMultiFasta});
  PopupMenuHeader->addSeparator();
  PopupMenuHeader->addActions({actCopySeq, actProperty, actViewAlone});
  // Both are hidden actions, so they take no room in the menu.
  PopupMenuHeader->addActions({actMarkAs53, actMarkAsRef});
}

// ---------------------------------------------------------------- enabling

void TFrmGrid::ShowAction(QAction* Action, bool Enabled) {
  // Only the enabled state varies. An action that does not fit the active sample is greyed but
  // keeps its place in the menu.
  Action->setEnabled(Enabled);
  Action->setVisible(true);
}

// Sets the state of actions, menus and panels from two facts: whether the window assembles a
// contig, and whether the sample has a chromatogram. GridActivLineChng calls it whenever another
// line becomes active, so the result must not depend on the sample that was active before. Cube
// must not be null.
void TFrmGrid::DecideMenusVisibility(sequence::TCubeStream* Cube) {
  platform::Assert(Cube != nullptr, "NIL object in FrmGrid.DecideMenusVisibility");
  const bool contig = AsmJob->ViewerType == viContigAsm;
  const bool traces = Cube->HasChroma();

  // The whole menu is treated first and single actions after it, so for an action such as
  // actSmplRem the later ShowAction call has the last word. The same order holds for the contig
  // menu below.
  foundation::ShowMenuItemTree(mnuProject, contig, contig);
  pnlProject->setVisible(contig);
  // The contig line is a result and not an added sample. With it active the action is disabled,
  // while any other line of a contig assembly enables it.
  ShowAction(actSmplRem, contig && !Cube->IsContig);
  ShowAction(actReverseSmpl, !contig && traces);
  ShowAction(actSmplSave, CanBeSavedBack(*Cube));
  for (QAction* action : {actExpMultiFasta, actExpAlignment, actExportBack, actViewAlone})
    ShowAction(action, contig);
  foundation::ShowMenuItemTree(mnuContig, contig, contig);
  // In the mtMutSame1 mode no contig is made, so saving, copying and viewing it are disabled
  // although the rest of the contig menu stays. The handlers that save or view the contig ask
  // again through ContigSaveable.
  const bool contigSaveable = contig && AsmJob->MutationType != assembly::mtMutSame1;
  for (QAction* action :
       {actSaveContig, actSaveContigAs, actCopyContig, actViewContig, actViewContigRC})
    ShowAction(action, contigSaveable);
  pnlContig->setVisible(true);
  for (QAction* action :
       {actMarkSolved, actMarkMismatch, actMarkClear, actInsertColumn, actDeleteCol})
    ShowAction(action, contig);
  // The menu entries made by MenuEntry for the two copy actions follow these changes by
  // themselves.
  for (QAction* action : {actCopyChroma, actCopyChromaAll, actDebugToBMP})
    ShowAction(action, traces);
  btnFinish->setVisible(contig);
  btnShowMap->setVisible(contig);
  ShowAction(actHilightMism, contig);
  actViewSeq->setVisible(false);
}

void TFrmGrid::ApplyRainbow(bool Checked) {
  // The recolouring depends on a real change, but the two switches below are set on each call, so
  // they come out right even when the grid already had the value.
  if (Grid->RainbowBkg() != Checked) {
    Grid->SetRainbowBkg(Checked);
    Grid->RecomputeColorAllCubes();
  }
  // Rainbow colours hide the quality and mismatch colours.
  actHighlightLowQv->setEnabled(!Checked);
  // Mismatches need a contig to compare with. Switching rainbow off in a contig assembly enables
  // the action, and in any other viewer type it stays disabled.
  actHilightMism->setEnabled(!Checked && AsmJob->ViewerType == viContigAsm);
}

// ---------------------------------------------------------------- small handlers

void TFrmGrid::Edited() {
  // The modified state is set first, so UpdateCaption already runs with it. Handlers call this
  // after a change to bases, trust or bookmarks; those that only move the selection call
  // UpdateCaption alone.
  SetModified(true);
  UpdateCaption();
}

void TFrmGrid::actCopySelExecute() { Grid->CopySelectedToClipboard(false); }

void TFrmGrid::btnHelpClick() {
  // The address comes from outside this method and may not be set, so the user is told instead of
  // an empty command being run.
  if (HelpUrl.empty()) {
    foundation::ShowInfo("No address is set for the help page of the assembly window.");
    return;
  }
  foundation::ShellExecuteWithMessages(HelpUrl, "", true, 1);
}

} // namespace dnawelto
