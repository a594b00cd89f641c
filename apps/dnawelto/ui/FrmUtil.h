#pragma once
// The system information window ("Info"): system details (rights, profile folder, the system
// report) and, once asked for, the memory details refreshed every 800 ms.
#include <QWidget>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace dnawelto {

class TFrmUtil : public QWidget {
  Q_OBJECT
public:
  explicit TFrmUtil(QWidget* parent = nullptr);

  // The open information window among Host's children, else a new one; brought to the front.
  static TFrmUtil* ShowSystemInfo(QWidget* Host);
  void Switch2Details();
  // Shows the memory page and refreshes it from now on.
  void ShowMemoryDetails();
  // The memory page's lines (pool counters do not exist here: "n/a").
  static std::string MemoryDetailsText();

  QTabWidget* Pages;
  QWidget *tabDetails, *tabMemory;
  QLabel *lblAdmin, *lblProfile;
  QPlainTextEdit *mmoReport, *mmoMemory;
  QPushButton* btnMemory;
  QTimer* tmrMemory;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace dnawelto
