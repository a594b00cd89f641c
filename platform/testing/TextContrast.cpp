/*
 * Finds the text boxes of a window's widgets, clips them to what is visible, moves them into the
 * picture's coordinates and counts the colours there. MeasureTexts() walks the widgets and gets
 * box and text from TextBox(), or single lines from TextLines() for a QTextEdit; MeasureArea()
 * turns each rectangle into a ratio, and LowContrastReport() picks out the poor ones. Boxes come
 * from the live widgets and colours from the picture, so the window must not change between grab
 * and measurement, and one widget pixel must be one picture pixel.
 */
#include "platform/testing/TextContrast.h"

#include "platform/qt/Contrast.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

#include <unordered_map>

namespace testing_support {

namespace {

QString NameOf(const QWidget& widget, const QWidget& window) {
  const QString own =
      widget.objectName().isEmpty() ? widget.metaObject()->className() : widget.objectName();
  return window.objectName() + "/" + own;
}

// The box a widget's text is drawn in, in the widget's coordinates; empty for none.
QRect TextBox(const QWidget& widget, QString& text) {
  if (auto* label = qobject_cast<const QLabel*>(&widget)) {
    // A label may hold rich text: "<b>Name</b>" becomes "Name", and a label of markup alone counts
    // as empty.
    text = QTextDocumentFragment::fromHtml(label->text()).toPlainText().trimmed();
    return label->contentsRect();
  }
  if (auto* box = qobject_cast<const QGroupBox*>(&widget)) {
    text = box->title().trimmed();
    // Only the style knows where the title sits, so the option describes the group box as it is
    // painted and the style returns the title's rectangle.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box->alignment();
    if (box->isFlat()) option.features |= QStyleOptionFrame::Flat;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        box);
  }
  if (auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    text = edit->text().trimmed();
    // Four pixels off each side keep the frame out of the count, where a dark border would pass
    // for ink.
    return edit->rect().adjusted(4, 4, -4, -4);
  }
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(&widget)) {
    text = edit->toPlainText().trimmed();
    if (text.isEmpty()) text = edit->placeholderText().trimmed(); // shown while empty
    return edit->viewport()->geometry();
  }
  if (auto* edit = qobject_cast<const QTextEdit*>(&widget)) {
    text = edit->toPlainText().trimmed();
    return edit->viewport()->geometry();
  }
  auto* button = qobject_cast<const QAbstractButton*>(&widget);
  if (!button) return {};
  // The shortcut mark is not drawn as such: "&Open" is reported as "Open".
  text = button->text().remove('&').trimmed();
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  // The contents rectangle leaves out the indicator, whose colours would otherwise be taken for
  // the caption's ink.
  if (qobject_cast<const QCheckBox*>(button))
    return button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
  if (qobject_cast<const QRadioButton*>(button))
    return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
  // A push button's face, inside its bevel.
  if (qobject_cast<const QPushButton*>(button)) return button->rect().adjusted(5, 5, -5, -5);
  // Other buttons leave text set but return an empty box, which MeasureTexts() drops for its
  // width.
  return {};
}

// Each shown line of a text edit on its own: a readable line must not hide an unreadable one
// in the same box (a log's lines each have their colour).
struct RTextLine {
  QRect Box; // in the edit's coordinates
  QString Text;
};

// One entry per paragraph, so a wrapped one stays whole. The layout answers in document
// coordinates: a block at y 500 with the scroll bar at 480 lies at y 20 in the viewport, and at 21
// in the edit when the viewport starts at y 1.
std::vector<RTextLine> TextLines(const QTextEdit& Edit) {
  std::vector<RTextLine> lines;
  const QWidget* viewport = Edit.viewport();
  const QPoint scrolled(Edit.horizontalScrollBar()->value(), Edit.verticalScrollBar()->value());
  QAbstractTextDocumentLayout* layout = Edit.document()->documentLayout();
  for (QTextBlock block = Edit.document()->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text().trimmed();
    if (text.isEmpty()) continue;
    const QRect inViewport =
        layout->blockBoundingRect(block).toAlignedRect().translated(-scrolled) & viewport->rect();
    // Drops blocks scrolled out of view, whose intersection is empty, and slivers cut off at the
    // edge.
    if (inViewport.height() < 6) continue;
    lines.push_back({inViewport.translated(viewport->geometry().topLeft()), text});
  }
  return lines;
}

} // namespace

// Relies on text covering fewer pixels than its ground: with 90 white, 8 black and 2 grey pixels,
// white is the background and black the ink, while the grey of smoothed edges loses to black. An
// area outside the picture comes back with the ratio 0, a single-coloured one with 1, so both show
// up in a low-contrast report.
RTextContrast MeasureArea(const QImage& Shot, const QRect& Area, const QString& Name) {
  RTextContrast result;
  result.Widget = Name;
  const QRect area = Area & Shot.rect();
  if (area.isEmpty()) return result;
  std::unordered_map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      ++counts[Shot.pixel(x, y) | 0xFF000000u];
  QRgb background = 0;
  int most = -1;
  for (const auto& [colour, count] : counts)
    if (count > most) {
      most = count;
      background = colour;
    }
  result.Background = QColor::fromRgb(background);
  result.Ink = result.Background;
  result.Ratio = 1;
  for (const auto& [colour, count] : counts) {
    const double ratio = platform::ContrastRatio(QColor::fromRgb(colour), result.Background);
    if (ratio > result.Ratio) {
      result.Ratio = ratio;
      result.Ink = QColor::fromRgb(colour);
    }
  }
  return result;
}

std::vector<RTextContrast> MeasureTexts(const QWidget& Window, const QWidget& Root,
                                        const QImage& Shot) {
  std::vector<RTextContrast> results;
  // findChildren() leaves out the window itself, so it is put in first.
  QList<const QWidget*> widgets{&Window};
  for (const QWidget* child : Window.findChildren<QWidget*>())
    widgets << child;
  for (const QWidget* widget : widgets) {
    if (!widget->isVisible() || !widget->isEnabled()) continue;
    QString text;
    QRect box = TextBox(*widget, text);
    if (text.isEmpty()) continue;
    // mapTo() expects an ancestor of the widget; Root itself already has the picture's origin.
    const QPoint offset = widget == &Root ? QPoint() : widget->mapTo(&Root, QPoint(0, 0));
    if (auto* edit = qobject_cast<const QTextEdit*>(widget)) {
      for (const RTextLine& line : TextLines(*edit)) {
        const QRect shown = line.Box & widget->visibleRegion().boundingRect();
        if (shown.width() < 4 || shown.height() < 6) continue;
        RTextContrast measured =
            MeasureArea(Shot, shown.translated(offset), NameOf(*widget, Window));
        measured.Text = line.Text.left(40);
        results.push_back(measured);
      }
      // The lines stand for the edit, so its whole box is not measured again.
      continue;
    }
    // Parents such as a scroll area may cut the widget off; beyond that edge the picture shows
    // something else's pixels.
    box &= widget->visibleRegion().boundingRect();
    if (box.width() < 4 || box.height() < 6) continue;
    RTextContrast measured = MeasureArea(Shot, box.translated(offset), NameOf(*widget, Window));
    measured.Text = text.left(40);
    results.push_back(measured);
  }
  return results;
}

// Empty when every text reaches the limit, which lets a test compare the result with an empty
// string and print the offenders on failure.
QString LowContrastReport(const std::vector<RTextContrast>& Texts) {
  QString report;
  for (const RTextContrast& text : Texts)
    if (text.Ratio < platform::kMinTextContrast)
      report += QString("%1 '%2' %3 on %4: %5\n")
                    .arg(text.Widget, text.Text, text.Ink.name(), text.Background.name())
                    .arg(text.Ratio, 0, 'f', 2);
  return report;
}

} // namespace testing_support
