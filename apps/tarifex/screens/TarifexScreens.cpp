// The calculator's windows with sample customer data, for people to look at.
#include "apps/tarifex/tests/ui/TarifexWindowsFixture.h"
#include "apps/tarifex/ui/cvLabelEdit.h"
#include "platform/testing/Screens.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tarifex;

namespace {

class TarifexScreens : public tarifex_test::TarifexWindowsFixture {
protected:
  void SetUp() override {
    OpenWindows("TTarifexScreens");
    form->LateInitialize();
    form->edtFirstName->setText("Ana Pop");
    form->edtCountry->setText("RO");
    form->edtUserEmail->setText("ana.pop@ubbcluj.ro");
    form->edtCompanyName->setPlainText("Babes-Bolyai University, Cluj");
  }
  void TearDown() override { CloseWindows(); }
};

} // namespace

TEST_F(TarifexScreens, PricePage) {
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
  form->PageControl->setTabVisible(form->PageControl->indexOf(form->tabDiscount), true);
  form->PageControl->setCurrentWidget(form->tabDiscount);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "tarifex_discounts", 1000, 680).isEmpty());
}

TEST_F(TarifexScreens, BankDetails) {
  EXPECT_FALSE(testing_support::SaveScreen(*wire, "tarifex_bank_details").isEmpty());
}
