#pragma once
// Measures, in a picture of a window, how well its texts stand out from what they are drawn on:
// for every visible, enabled label, check box, radio button, push button, group-box title and
// text box holding text, the most common colour of the text's box is taken as its background and
// the pixel farthest from it as its ink.
#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

class QWidget;

namespace testing_support {

struct RTextContrast {
  QString Widget; // object name, else class name, with the window's name before it
  QString Text;
  QColor Ink, Background;
  double Ratio = 0;
};

// The texts of Window (Window itself or inside it) as Shot shows them; Shot is a grab of Root,
// an ancestor of Window or Window itself.
std::vector<RTextContrast> MeasureTexts(const QWidget& Window, const QWidget& Root,
                                        const QImage& Shot);
// The one text box Area (in Shot's pixels), for texts drawn without a widget of their own.
RTextContrast MeasureArea(const QImage& Shot, const QRect& Area, const QString& Name);
// Those of MeasureTexts below 4.5:1, one line each ("name 'text' ink on background: ratio").
QString LowContrastReport(const std::vector<RTextContrast>& Texts);

} // namespace testing_support
