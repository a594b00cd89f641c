// Stand-in until the window's actions arrive: only checks that a line is active.
#include "apps/dnawelto/ui/FrmGrid.h"

#include "foundation/ccCore.h"
#include "platform/Assert.h"

#include <QPushButton>
#include <QToolButton>

namespace dnawelto {

void TFrmGrid::DecideMenusVisibility(sequence::TCubeStream* Cube) {
  platform::Assert(Cube != nullptr, "NIL object in FrmGrid.DecideMenusVisibility");
  btnFinish->setVisible(AsmJob->ViewerType == assembly::viContigAsm);
  btnShowMap->setVisible(AsmJob->ViewerType == assembly::viContigAsm);
}

} // namespace dnawelto
