// The three association boxes of the workbench's settings page.
#include "apps/quillon/widgets/AssociateExt.h"
#include "platform/testing/Screens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <gtest/gtest.h>

using namespace quillon;

// Saves a picture of three association boxes side by side, each with its own extension and title,
// and passes when the saver returns a non-empty result.
TEST(AssociateExtScreens, SettingsBoxes) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  const char* types[][2] = {{".FQ", "Associate with FQ"},
                            {".FastQ", "Associate with FastQ"},
                            {".SFF", "Associate with SFF"}};
  for (const auto& t : types) {
    auto* box = new TAssociateFileExt;
    box->SetFileType(t[0]);
    box->setTitle(t[1]);
    layout->addWidget(box);
  }
  // Index 2 is the .SFF box; the cast holds because the loop adds nothing else to the layout.
  static_cast<TAssociateFileExt*>(layout->itemAt(2)->widget())->chkAllUsers->setChecked(true);
  layout->addStretch();
  EXPECT_FALSE(
      testing_support::SaveScreen(window, "quillon_association_boxes", 600, 150).isEmpty());
}
