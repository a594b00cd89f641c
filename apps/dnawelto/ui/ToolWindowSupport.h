#pragma once
// What the sequence tool and viewer windows share: the fixed-width sequence font, control
// naming, and the ways they reach the Project Manager and the task chooser through the main
// window's hooks (each does nothing without a main window).
#include <QFont>
#include <QString>

#include <string>

class QObject;

namespace dnawelto {

inline constexpr const char* kPlainSequencesFilter =
    "Plain sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;"
    "*.gb;*.gen;*.GbWithParts";

// Fixed-width, bold, 12 pixels: the sequence memos.
QFont SequenceMemoFont(bool Bold);

template <class T> T* Named(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The Sample Explorer's folder with a trailing '/'; the user's documents folder without a
// Project Manager.
std::string SampleExplorerFolder();
void RefreshSampleExplorer();
void ShowTasksWindow();
void ShowTasksIfAutoOpen();

} // namespace dnawelto
