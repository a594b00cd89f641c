#pragma once
// Long work of Mixora's windows runs on a worker thread: the job's sink passes its log lines,
// status, progress and signals to the window through queued signals, Stop sets the sink's cancel
// flag, and the window hears when the job has finished (on its own thread).
#include "apps/mixora/DesignSink.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

class QThread;

namespace mixora {

// The log colours on screen: dark enough to read on white.
QColor LogColourOf(int Colour);

class TQtDesignSink : public QObject, public TDesignSink {
  Q_OBJECT
public:
  using QObject::QObject;
  void Log(const std::string& Text, TLogColour Colour) override {
    emit Logged(QString::fromStdString(Text), int(Colour));
  }
  void Status(const std::string& Text) override {
    emit StatusChanged(QString::fromStdString(Text));
  }
  void Progress(size_t Done, size_t Total) override {
    emit ProgressChanged(qint64(Done), qint64(Total));
  }
  void Signal(TDesignSignal S) override { emit Signalled(int(S)); }
  void Caption(const std::string& Text) override {
    emit CaptionChanged(QString::fromStdString(Text));
  }
  // The job clears the flag when it starts the step; a Stop pressed before the step's own start
  // must not be lost.
  void ClearCancel() override {}
  void Reset() { TDesignSink::ClearCancel(); }

signals:
  void Logged(const QString& Text, int Colour);
  void StatusChanged(const QString& Text);
  void ProgressChanged(qint64 Done, qint64 Total);
  void Signalled(int Signal);
  void CaptionChanged(const QString& Text);
};

class TDesignJob : public QObject {
  Q_OBJECT
public:
  explicit TDesignJob(QObject* Parent = nullptr);
  ~TDesignJob() override;
  TQtDesignSink& Sink() { return *FSink; }
  bool Busy() const { return FThread != nullptr; }
  // Runs Work on a worker thread and Done on this object's thread afterwards. False while
  // another job runs.
  bool Start(std::function<void()> Work, std::function<void()> Done);
  void Stop() { FSink->Cancel(); }
  // Waits until the running job has finished (its Done has run).
  void Wait();

signals:
  void Finished();

private:
  TQtDesignSink* FSink;
  QThread* FThread = nullptr;
};

} // namespace mixora
