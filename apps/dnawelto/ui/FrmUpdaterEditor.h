#pragma once
// "Updater settings": when to check for news, how often, the warnings, and the address of the
// news file. Its panel Container is also shown on the "Settings" page of the news window.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace dnawelto {

class TUpdater;

class TfrmUpdaterEditor : public QDialog {
  Q_OBJECT
public:
  // Requires a finished start-up; takes the updater's values.
  explicit TfrmUpdaterEditor(TUpdater& Updater, QWidget* parent = nullptr);
  ~TfrmUpdaterEditor() override; // takes its panel back and saves the position

  // A modal window is freed after it closes.
  static void ShowEditor(TUpdater& Updater, bool Modal);

  // "Apply": the values go into the updater, which saves them at once; the news address is
  // stored as the setting "URLNewsFile".
  void Apply();
  void cmbWhenChange();
  void CheckInternetConnection();
  // Puts the panel back into this window (the news window lends it).
  void TakeBackContainer();

  QWidget* Container = nullptr;
  QComboBox* cmbWhen = nullptr;
  QSpinBox* spnInterval = nullptr;
  QLabel* lblInterval = nullptr;
  QCheckBox* chkForceNews = nullptr;
  QCheckBox* chkShowConnectFail = nullptr;
  QLineEdit* edtNewsURL = nullptr;
  QPushButton* btnApply = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnCheckConnection = nullptr;

private:
  TUpdater& FUpdater;
};

} // namespace dnawelto
