// The calculator's windows with sample customer data, for people to look at.
#include "apps/tarifex/ui/FrmWire.h"
#include "apps/tarifex/ui/MainForm.h"
#include "apps/tarifex/ui/cvLabelEdit.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/ccAppDataUi.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace tarifex;

namespace {

// Builds a fresh application object, main form and bank-details form for each test and fills in
// the sample customer. The tests then select a page and save its picture, checking just that
// SaveScreen returned something non-empty.
class TarifexScreens : public ::testing::Test {
protected:
  void SetUp() override {
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>(kAppName, "TTarifexScreens");
    form = std::make_unique<TMainForm>();
    foundation::SetMainForm(form.get());
    wire = std::make_unique<TfrmWire>();
    // The main form gets its bank-details form before LateInitialize, so the link is already in
    // place when that runs.
    form->SetWireForm(wire.get());
    form->LateInitialize();
    form->edtFirstName->setText("Ana Pop");
    form->edtCountry->setText("RO");
    form->edtUserEmail->setText("ana.pop@ubbcluj.ro");
    form->edtCompanyName->setPlainText("Babes-Bolyai University, Cluj");
  }
  void TearDown() override {
    // The link is cleared before the bank-details form is destroyed, so the main form is not left
    // with a dangling pointer. The application object goes after both forms, as it was created
    // before them.
    form->SetWireForm(nullptr);
    wire.reset();
    form.reset();
    foundation::SetMainForm(nullptr);
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  platform::ScopedRecordingUI ui;
  std::unique_ptr<foundation::TAppData> app;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TfrmWire> wire;
};

} // namespace

TEST_F(TarifexScreens, PricePage) {
  // click() also emits the clicked signal, which setChecked() would not.
  form->radLicSingle->click();
  form->spnNoOfLic->setValue(3);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tarifex_price", 1000, 680).isEmpty());
}

TEST_F(TarifexScreens, CustomerPage) {
  form->PageControl->setCurrentWidget(form->tabCustomer);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tarifex_customer", 1000, 680).isEmpty());
}

TEST_F(TarifexScreens, InfoPage) {
  form->PageControl->setCurrentWidget(form->tabSupport);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tarifex_info", 1000, 680).isEmpty());
}

TEST_F(TarifexScreens, DiscountsPage) {
  // The tab is made visible before it becomes the current page.
  form->PageControl->setTabVisible(form->PageControl->indexOf(form->tabDiscount), true);
  form->PageControl->setCurrentWidget(form->tabDiscount);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tarifex_discounts", 1000, 680).isEmpty());
}

TEST_F(TarifexScreens, BankDetails) {
  EXPECT_FALSE(testing_support::SaveScreen(*wire, "tarifex_bank_details").isEmpty());
}
