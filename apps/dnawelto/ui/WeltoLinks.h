#pragma once
// The main window's calls into windows that live in modules of their own (Project Manager, task
// chooser, update news, tool windows and sequence viewers). Each link is one call site; a window
// that is not part of the program yet leaves a status-bar note instead.
#include <string>

namespace dnawelto {

// ---- Project Manager ----
// Opens a project, chromatogram or sequence file: projects and chromatograms in an assembly
// window, other sequence files in the sequence viewer; other files are refused.
void OpenFileInViewerMode(const std::string& FileName);
// Opens one chromatogram in a new assembly window (viewer mode); false when it cannot be loaded.
bool OpenSingleChromatogram(const std::string& FileName);
void AddToRecent(const std::string& Path);
void ShowProjManager();
void ProjManagerMoveFolder(const std::string& Folder);
void OpenOutputFolder();
void SetChromatogramPreview(bool Expanded);

// ---- Task chooser ----
void ShowTasksWindow();
void ShowInfoCenter();
void SetupProjManFor(int TaskID, bool ShowManager);
void TaskChooserFixCentration();
// At start: the chooser reads its settings and reopens the last task or shows itself.
void TaskChooserLoadIniFile();
// First run: the chooser shows the way to the video tutorial.
void Switch2VideoTutorial();

// ---- Update news ----
void ShowUpdater(bool Silent);
// The update checker starts at the end of the late initialisation and goes at the end.
void StartUpdateChecker();
void FreeUpdateChecker();

// ---- Assembly windows ----
class TFrmGrid;
// A resize of the main window fits an assembly window's width to it.
void AdjustGridWidth(TFrmGrid& Window);

// ---- Tool windows and viewers ----
void ShowGbkConverter();
void ShowReverseComplement();
void ShowDereplicator();
void ShowIupacWindow();
void NewFastaFile();
void OpenSequenceViewer(const std::string& FileName);

} // namespace dnawelto
