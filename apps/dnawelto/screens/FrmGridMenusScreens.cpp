// Screenshots of the assembly window's menus and the grid's two pop-up menus
// (build/screens/FrmGridMenu-*.png).
#include "apps/dnawelto/ui/FrmGrid.h"

#include "platform/testing/Screens.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace dnawelto {
namespace {

using testing_support::SaveScreen;

TEST(FrmGridMenusScreens, EveryMenuOfTheWindow) {
  TFrmGrid form;
  QList<QMenu*> menus = form.MainMenu;
  menus << form.mnuCrop << form.PopupGridBody << form.PopupMenuHeader;
  for (QMenu* menu : menus) {
    menu->adjustSize();
    EXPECT_FALSE(SaveScreen(*menu, "FrmGridMenu-" + menu->objectName()).isEmpty());
  }
}

} // namespace
} // namespace dnawelto
