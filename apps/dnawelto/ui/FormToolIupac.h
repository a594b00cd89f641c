#pragma once
// The IUPAC table: a read-only picture of the nucleotide ambiguity letters, drawn from the rows
// below. At most one exists; the main window's command shows it.
#include <QImage>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

namespace dnawelto {

enum class TIupacGroup { Base, TwoBases, ThreeBases };

struct TIupacRow {
  const char* Code;
  const char* Represents;
  const char* Complement;
  TIupacGroup Group; // the row's colour
};

const std::vector<TIupacRow>& IupacRows();
inline constexpr int kIupacImageWidth = 294;
inline constexpr int kIupacImageHeight = 384;
// The table as a picture of kIupacImageWidth by kIupacImageHeight pixels.
QImage DrawIupacTable();

class TFrmIUPAC : public QWidget {
  Q_OBJECT
public:
  explicit TFrmIUPAC(QWidget* parent = nullptr);
  ~TFrmIUPAC() override;

  // The open table, else a new one; shown (restored when minimised) and brought to the front.
  static TFrmIUPAC* ShowIupacTable();
  static TFrmIUPAC* Instance();

  void btnCloseClick();

  QLabel* img;
  QPushButton* btnClose;
};

} // namespace dnawelto
