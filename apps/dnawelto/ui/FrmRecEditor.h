#pragma once
// "News & Updates Editor": the maker's tool for writing the news file "OnlineNews.bin" in the
// program's folder, reached from the demo of the news window.
#include <QDialog>

#include <filesystem>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace dnawelto {

struct RNews;

class TfrmRecEditor : public QDialog {
  Q_OBJECT
public:
  // The file defaults to "OnlineNews.bin" in the program's folder.
  explicit TfrmRecEditor(QWidget* parent = nullptr, std::filesystem::path FileName = {});
  ~TfrmRecEditor() override;

  // Requires a finished start-up; loads the file when it exists, runs modally, frees the window.
  static void ShowEditor();

  // False when the file cannot be read (the controls keep their values).
  bool Load();
  // Raises the stream's error when the file cannot be written.
  void Save();
  // Puts the file's path on the clipboard.
  void Copy();
  const std::filesystem::path& FileName() const { return FFileName; }

  QSpinBox* spnNewsID = nullptr;
  QComboBox* cmbTarget = nullptr;
  QSpinBox* spnShowCounter = nullptr;
  QLineEdit* edtVersion = nullptr;
  QCheckBox* chkBeta = nullptr;
  QCheckBox* chkCritical = nullptr;
  QLineEdit* edtComment = nullptr;
  QLineEdit* edtHeadline = nullptr;
  QPlainTextEdit* mmoBody = nullptr;

private:
  void ToControls(const RNews& News);
  RNews FromControls() const;

  std::filesystem::path FFileName;
};

} // namespace dnawelto
