#include "apps/dereplicator/ui/ClusterChartView.h"

#include "platform/Assert.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace dereplicator {
namespace {

// Stands where the chart control goes until it is linked in: keeps the series count and says
// that the chart is not drawn.
class TChartPlace : public QFrame {
public:
  explicit TChartPlace(QWidget* Parent) : QFrame(Parent) {
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    FText = new QLabel(this);
    FText->setAlignment(Qt::AlignCenter);
    layout->addWidget(FText);
    SetCurves(0);
  }
  void SetCurves(int Count) {
    FCurves = Count;
    FText->setText(Count == 0 ? "" : QString("%1 series (chart control not linked in)").arg(Count));
  }
  int Curves() const { return FCurves; }

private:
  QLabel* FText;
  int FCurves = 0;
};

} // namespace

QWidget* NewClusterChart(QWidget* Parent, const char* Name) {
  auto* chart = new TChartPlace(Parent);
  chart->setObjectName(Name);
  return chart;
}

void ClearClusterChart(QWidget* Chart) { static_cast<TChartPlace*>(Chart)->SetCurves(0); }

void DrawClusterChart(QWidget* Chart, const TChartSpec& Spec) {
  for (size_t i = 0; i < Spec.Curves.size(); ++i)
    platform::Assert(!Spec.Curves[i].Points.empty(),
                     [&] { return "Empty data point for curve " + std::to_string(i + 1); });
  static_cast<TChartPlace*>(Chart)->SetCurves(static_cast<int>(Spec.Curves.size()));
}

int ClusterChartCurves(QWidget* Chart) { return static_cast<TChartPlace*>(Chart)->Curves(); }

} // namespace dereplicator
