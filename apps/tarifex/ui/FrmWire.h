#pragma once
// The bank-details window: a rich-text log with the bank details, with a task-bar button of its
// own. It saves its place to the INI file when it is destroyed.
#include <QWidget>

namespace foundation {
class TRichLog;
}

namespace tarifex {

class TfrmWire : public QWidget {
  Q_OBJECT
public:
  explicit TfrmWire(QWidget* parent = nullptr);
  ~TfrmWire() override;

  foundation::TRichLog* LogWire;
};

} // namespace tarifex
