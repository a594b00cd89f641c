#pragma once
// A self-contained box that makes the program the opener of one file extension, or removes that
// association: per user, as a shared-MIME package and a desktop entry under $XDG_DATA_HOME.
// "For all users" needs administrator rights and is refused without them.
#include <QGroupBox>

#include <string>

class QCheckBox;
class QPushButton;

namespace quillon {

class TAssociateFileExt : public QGroupBox {
  Q_OBJECT

public:
  explicit TAssociateFileExt(QWidget* parent = nullptr);

  // The extension with its dot.
  const std::string& FileType() const { return FFileType; }
  void SetFileType(const std::string& Value) { FFileType = Value; }
  // The description of the file type; empty: the program's full file name.
  const std::string& AssocName() const { return FAssocName; }
  void SetAssocName(const std::string& Value) { FAssocName = Value; }

  QPushButton* btnAssociate;
  QPushButton* btnAssociateDel;
  QCheckBox* chkAllUsers;

  // The handlers of the children.
  void chkAllUsersClick();
  void btnAssociateClick();
  void btnAssociateDelClick();

  QSize sizeHint() const override;

private:
  std::string FFileType = ".txt";
  std::string FAssocName = "Demo Application";
};

} // namespace quillon
