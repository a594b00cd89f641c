#pragma once
// The calculator's main window: the customer page, the price page with its inputs and the quote,
// the discounts page (shown with the marker file "LiftMarkdown") and the info page. Every change
// of an input recomputes the price and rewrites the quote; the euro rate is fetched from the
// seller's server (an address in the settings).
#include "apps/tarifex/ExchangeRate.h"
#include "apps/tarifex/PriceComputation.h"
#include "apps/tarifex/TarifexSettings.h"

#include <QMainWindow>

#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QFrame;

namespace foundation {
class TRichLog;
}

namespace tarifex {

class TfrmWire;
class TQuarnLabelEdit;

inline constexpr const char* kAppName = "DNA Sequence Assembler - Tarifex";
inline constexpr const char* kQuoteFileName = "DNA Welto Assembler Quote.RTF";
inline constexpr const char* kCustomerOrgFile = "CustomerOrg.txt";
inline constexpr const char* kDiscountMarker = "LiftMarkdown";

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // The bank-details window (created by the program after the main window).
  void SetWireForm(TfrmWire* form) { frmWire = form; }

  void LateInitialize();
  void FetchExchangeRate();
  void RecomputePrice(QObject* Sender = nullptr);
  void SaveBeforeExit();
  std::string GetCustomerDetails() const;
  std::string GetBankDetailsText() const;
  void SetCaption(const std::string& text = "");

  // Handlers.
  void btnPlaceOrderClick();
  void btnBankDetailsClick();
  void btnClearClick();
  void btnCheckInternetClick();
  void btnGetIniClick();
  void btnShortcutClick();
  void chkModBasicsClick();
  void chkModSeqAsmClick();

  // The euro per US dollar rate (0 until fetched) and what was last said about it.
  long double Rate() const { return FRate; }
  const std::string& RateNoticeText() const { return FRateNotice; }
  const TTarifexSettings& Settings() const { return FSettings; }
  // The file the quote is saved to.
  static std::string QuoteFile();

  // Controls (names as the INI file knows them).
  QTabWidget* PageControl;
  QWidget *tabCustomer, *tabMain, *tabUpgrade, *tabDiscount, *tabSupport;
  QLineEdit *edtFirstName, *edtCountry;
  TQuarnLabelEdit* edtUserEmail;
  QPlainTextEdit* edtCompanyName;
  QPushButton* btnClear;
  QCheckBox *chkModBasics, *chkModSeqAsm, *chkModBatch, *chkModMutations, *chkModBaseCaller,
      *chkModBatchProc, *chkModCmdLine;
  QRadioButton *radTypeAca, *radTypeBus, *radLicSingle, *radLicSite, *radLicRnt;
  QSpinBox *spnRentMonths, *spnNoOfLic, *spnUpgrYears, *spnWireFee, *spnDiscPercent, *spnDiscAmount;
  QGroupBox *grpNoOfLic, *grpPayment;
  QLabel *lblDiscount, *lblNotOnline, *lblRateNotice, *lblTotalPrice, *lblMinOrder, *lblWarnDisc,
      *lblCustomDisc, *lblVersion, *lblVersion2;
  QCheckBox *chkUpgrades, *chkFerrand, *chkCalif, *chkAdditDocs, *chkBankFee, *chkBeautifyPrice;
  QRadioButton *radPayWire, *radPayCC, *radEuro, *radUSD;
  QLineEdit* edtDiscReason;
  foundation::TRichLog* Log;
  QPushButton *btnPlaceOrder, *btnBankDetails, *btnCheckInternet, *btnGetIni, *btnShortcut;
  QLabel *lnkHowToOrder, *lnkReseller, *lnkContact, *lnkModules, *inetDetails;
  QFrame* pnlOnlineWarn;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QWidget* BuildCustomerPage();
  QWidget* BuildPricePage();
  QWidget* BuildDiscountPage();
  QWidget* BuildSupportPage();
  QLabel* MakeLink(const char* name, const QString& text);
  void SetLink(QLabel* label, const std::string& url);
  void ConnectInputs();
  TPriceInputs ReadInputs() const;
  void WriteInputs(const TPriceInputs& in);
  void ShowStates(const TControlStates& states);
  void ShowResult(const TPriceResult& result);
  TQuoteFrame MakeQuoteFrame() const;
  void UpdateRateNotice();
  void ColorEmail();

  TfrmWire* frmWire = nullptr;
  TTarifexSettings FSettings;
  long double FRate = 0;
  std::string FRateNotice;
  bool FBuilding = true;   // the re-entry guard while the window is built
  bool FComputing = false; // a recomputation is running
  bool FSaved = false;
};

} // namespace tarifex
