/*
 * Builds the order calculator's window in code and turns its controls into a quote. A changed
 * input leads to RecomputePrice(), which reads the controls into one structure, lets the coupling
 * rules correct it, writes the corrections back and shows the computed lines in the log. FBuilding
 * holds this back until LateInitialize() has restored the saved state, and again once
 * SaveBeforeExit() has run; FComputing stops the window's own corrections from starting it anew.
 * The wire window must be set before LateInitialize(), which fills it. The exchange rate arrives
 * last and recomputes the quote if Euro is chosen.
 */
#include "apps/tarifex/ui/MainForm.h"

#include "apps/tarifex/QuoteDetails.h"
#include "apps/tarifex/TarifexLib.h"
#include "apps/tarifex/ui/FrmWire.h"
#include "apps/tarifex/ui/cvLabelEdit.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ciInternet.h"
#include "foundation/csExecuteShell.h"
#include "foundation/csShell.h"
#include "foundation/ui/ccAppDataUi.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cmVclUtils.h"
#include "foundation/ui/cvIniFile.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace fs = std::filesystem;

namespace tarifex {

namespace {

// Q() and S() convert between Qt's text and the UTF-8 strings that the price and settings code
// uses.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A label that runs an action when clicked.
class TClickLabel : public QLabel {
public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

protected:
  // Acts on the release of the left button; a label without an action behaves like a plain QLabel.
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (OnClick && event->button() == Qt::LeftButton) OnClick();
  }
};

// Returns the widget it was given, so that creating, naming and storing it fit in one expression.
// The type can be given explicitly, as in Named<QLabel>, to store a derived label in a QLabel
// field.
template <class T> T* Named(T* widget, const char* name, const QString& hint = {}) {
  widget->setObjectName(name);
  if (!hint.isEmpty()) widget->setToolTip(hint);
  return widget;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption,
                 const QString& hint = {}) {
  return Named(new QCheckBox(caption, parent), name, hint);
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint = {}) {
  return Named(new QRadioButton(caption, parent), name, hint);
}

QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int value) {
  auto* spin = Named(new QSpinBox(parent), name);
  // The range goes first because QSpinBox clamps a value to its range, and the range of a new spin
  // box ends at 99.
  spin->setRange(min, max);
  spin->setValue(value);
  return spin;
}

// The row has no parent; the caller must add it to a layout, which then owns it. The stretch at
// the end keeps the widgets together on the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets)
    row->addWidget(w);
  row->addStretch(1);
  return row;
}

void SetVisibleColor(QLabel* label, const char* color) {
  label->setStyleSheet(QString("color: %1;").arg(color));
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  PageControl = Named(new QTabWidget(this), "PageControl");
  tabCustomer = BuildCustomerPage();
  tabMain = BuildPricePage();
  tabUpgrade = Named(new QWidget, "tabUpgrade");
  tabDiscount = BuildDiscountPage();
  tabSupport = BuildSupportPage();
  PageControl->addTab(tabCustomer, "Customer details");
  PageControl->addTab(tabMain, "Price");
  PageControl->addTab(tabUpgrade, "Upgrade DNA Welto license");
  PageControl->addTab(tabDiscount, "Discounts");
  PageControl->addTab(tabSupport, "Info");
  setCentralWidget(PageControl);
  resize(940, 640);
  // Comes last for two reasons: it needs the controls of all pages to exist, and the default
  // values set while building must not raise signals that are already connected.
  ConnectInputs();
}

TMainForm::~TMainForm() {
  try {
    // Does nothing if closeEvent() has saved already. It covers a window that is destroyed without
    // being closed.
    SaveBeforeExit();
  } catch (...) {
    // Nothing may leave a destructor; saving reports its own problems.
  }
}

// --- Pages ---

QWidget* TMainForm::BuildCustomerPage() {
  // Created without a parent; addTab() in the constructor makes the tab widget its owner. The
  // other pages are made the same way.
  auto* page = Named(new QWidget, "tabCustomer");
  auto* layout = new QVBoxLayout(page);
  auto* intro = new QLabel(
      "Use this tool to place your DNA Welto order.\n"
      "You can place the order directly without contacting us.\n"
      "Fill in your details, choose the modules on the \"Price\" page and press \"Place order "
      "now\": the proforma invoice is saved on your desktop and you send it to us.",
      page);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* grp = Named(new QGroupBox("Customer details", page), "grpCustomer");
  auto* form = new QFormLayout(grp);
  edtFirstName = Named(new QLineEdit(grp), "edtFirstName", "Your name, as it goes on the invoice");
  form->addRow("Customer name", edtFirstName);
  edtCountry = Named(new QLineEdit(grp), "edtCountry", "The country of your organization");
  edtCountry->setPlaceholderText("US");
  edtCountry->setMaximumWidth(60);
  auto* countryRow = new QHBoxLayout;
  countryRow->addWidget(edtCountry);
  countryRow->addWidget(new QLabel("(Two letter code)", grp));
  countryRow->addStretch(1);
  form->addRow("Country", countryRow);
  edtUserEmail =
      Named(new TQuarnLabelEdit(grp), "edtUserEmail", "The address we send the licence to");
  edtUserEmail->setPlaceholderText("name@university.edu");
  edtUserEmail->EditLabel()->setText("Email");
  // The email field brings its own label, which is placed in the label column here so that it
  // lines up with the other rows.
  form->addRow(edtUserEmail->EditLabel(), edtUserEmail);
  edtCompanyName =
      Named(new QPlainTextEdit(grp), "edtCompanyName", "Name and address of your organization");
  edtCompanyName->setMaximumHeight(90);
  form->addRow("Organization", edtCompanyName);
  btnClear = Named(new QPushButton("Clear", grp), "btnClear", "Empties the customer details");
  form->addRow("", Row({btnClear}));
  layout->addWidget(grp);
  layout->addStretch(1);
  return page;
}

QWidget* TMainForm::BuildPricePage() {
  auto* page = Named(new QWidget, "tabMain");
  auto* columns = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  columns->addLayout(left, 0);

  auto* grpModules = Named(new QGroupBox("Modules", page), "grpModules");
  auto* modules = new QVBoxLayout(grpModules);
  chkModBasics = Check(grpModules, "chkModBasics", "Basic tools",
                       "Viewer, editor and export of chromatograms (always included)");
  chkModBasics->setChecked(true);
  chkModSeqAsm = Check(grpModules, "chkModSeqAsm", "Standard sequence assembly",
                       "Assembles the reads of one contig");
  chkModSeqAsm->setChecked(true);
  chkModBatch = Check(grpModules, "chkModBatch", "Batch sequence assembly",
                      "Assembles many contigs in one run");
  chkModMutations = Check(grpModules, "chkModMutations", "Mutation detection",
                          "Finds mutations and heterozygous positions (needs the base caller)");
  chkModBaseCaller = Check(grpModules, "chkModBaseCaller", "Base caller");
  chkModBatchProc = Check(grpModules, "chkModBatchProc", "Batch processing && conversion");
  chkModCmdLine = Check(grpModules, "chkModCmdLine", "Console (build your own scripts)",
                        "Assembly from the command line (not with a rented licence)");
  for (QWidget* w : {chkModBasics, chkModSeqAsm, chkModBatch, chkModMutations, chkModBaseCaller,
                     chkModBatchProc, chkModCmdLine})
    modules->addWidget(w);
  // Hidden: would bring the page with the module details to the front.
  auto* details = new TClickLabel("Details", grpModules);
  // tabSupport is read at the time of the click. It is not set yet at this point, because the
  // constructor builds that page later.
  details->OnClick = [this] { PageControl->setCurrentWidget(tabSupport); };
  inetDetails = Named<QLabel>(details, "inetDetails");
  inetDetails->hide();
  modules->addWidget(inetDetails);
  left->addWidget(grpModules);

  // Radio buttons with the same parent exclude one another, so the user type, licence type,
  // payment and currency have a group box each. Moving a button to another parent would break its
  // choice.
  auto* grpUserType = Named(new QGroupBox("User type", page), "grpUserType");
  auto* users = new QHBoxLayout(grpUserType);
  radTypeAca = Radio(grpUserType, "radTypeAca", "Academic/Non-pofit",
                     "Universities and non-profit organizations get 45% off");
  radTypeBus = Radio(grpUserType, "radTypeBus", "Business/Military/Hospitals");
  radTypeAca->setChecked(true);
  users->addWidget(radTypeAca);
  users->addWidget(radTypeBus);
  users->addStretch(1);
  left->addWidget(grpUserType);

  auto* grpLicType = Named(new QGroupBox("License type", page), "grpLicType");
  auto* lic = new QVBoxLayout(grpLicType);
  radLicSingle = Radio(grpLicType, "radLicSingle", "Standard license",
                       "A licence for one computer that never expires");
  radLicSite =
      Radio(grpLicType, "radLicSite", "Site license", "Any number of computers on one site");
  radLicRnt = Radio(grpLicType, "radLicRnt", "Rent", "A licence for a number of months");
  radLicRnt->setChecked(true);
  spnRentMonths = Spin(grpLicType, "spnRentMonths", 1, 12, 1);
  lic->addWidget(radLicSingle);
  lic->addWidget(radLicSite);
  lic->addLayout(Row({radLicRnt, spnRentMonths, new QLabel("month(s)", grpLicType)}));
  left->addWidget(grpLicType);

  grpNoOfLic = Named(new QGroupBox("Quantity", page), "grpNoOfLic");
  auto* qty = new QHBoxLayout(grpNoOfLic);
  // The minimum of 1 means that the price code never gets a count of zero from this control.
  spnNoOfLic = Spin(grpNoOfLic, "spnNoOfLic", 1, 99999, 1);
  spnNoOfLic->setToolTip("Every further licence is cheaper, down to 30% off");
  lblDiscount = Named(new QLabel("Volume discount available.", grpNoOfLic), "lblDiscount");
  SetVisibleColor(lblDiscount, "#006400");
  qty->addWidget(new QLabel("Number of licenses", grpNoOfLic));
  qty->addWidget(spnNoOfLic);
  qty->addWidget(lblDiscount);
  qty->addStretch(1);
  left->addWidget(grpNoOfLic);

  auto* grpOptions = Named(new QGroupBox("Options", page), "grpOptions");
  auto* opts = new QVBoxLayout(grpOptions);
  chkUpgrades =
      Check(grpOptions, "chkUpgrades",
            "Free upgrade warranty:", "Every new version free of charge for the years chosen");
  spnUpgrYears = Spin(grpOptions, "spnUpgrYears", 1, 25, 1);
  opts->addLayout(Row({chkUpgrades, spnUpgrYears, new QLabel("year(s)", grpOptions)}));
  chkFerrand = Check(grpOptions, "chkFerrand", "Buy Ferrand", "The chromatogram viewer, $19.9");
  chkFerrand->setChecked(true);
  chkAdditDocs = Check(grpOptions, "chkAdditDocs", "I need additional documents",
                       "Documents your purchasing department may ask for ($15)");
  chkAdditDocs->setChecked(true);
  opts->addWidget(chkFerrand);
  opts->addWidget(chkAdditDocs);
  left->addWidget(grpOptions);
  left->addStretch(1);

  auto* middle = new QVBoxLayout;
  columns->addLayout(middle, 0);
  grpPayment = Named(new QGroupBox("Payment", page), "grpPayment");
  auto* pay = new QVBoxLayout(grpPayment);
  radPayWire = Radio(grpPayment, "radPayWire", "Wire Transfer (Direct Bank Transfer)");
  radPayCC = Radio(grpPayment, "radPayCC", "Other (Credit Card, ACH, Check, etc)",
                   "The card processor adds 4%");
  radPayWire->setChecked(true);
  chkBankFee = Check(grpPayment, "chkBankFee", "My bank will add a fee of");
  spnWireFee = Spin(grpPayment, "spnWireFee", 0, 99, 15);
  chkCalif = Check(grpPayment, "chkCalif", "I am from California");
  pay->addWidget(radPayWire);
  pay->addWidget(radPayCC);
  pay->addLayout(Row({chkBankFee, spnWireFee}));
  pay->addWidget(chkCalif);
  middle->addWidget(grpPayment);

  auto* grpCurrency = Named(new QGroupBox("Show final price in", page), "grpCurrency");
  auto* cur = new QVBoxLayout(grpCurrency);
  radEuro = Radio(grpCurrency, "radEuro", "Euro");
  radUSD = Radio(grpCurrency, "radUSD", "USD");
  radUSD->setChecked(true);
  cur->addLayout(Row({radEuro, radUSD}));
  // Made without a parent; adding it to the layout of the group box below gives it one.
  auto* notOnline =
      new TClickLabel("Cannot show price in Euro! Please check your Internet connection.");
  notOnline->OnClick = [this] { btnCheckInternetClick(); };
  lblNotOnline = Named<QLabel>(notOnline, "lblNotOnline",
                               "The exchange rate could not be read. A firewall may block this "
                               "program. Click to test the connection again.");
  lblNotOnline->setWordWrap(true);
  lblNotOnline->setCursor(Qt::PointingHandCursor);
  SetVisibleColor(lblNotOnline, "#C00000");
  cur->addWidget(lblNotOnline);
  lblRateNotice = Named(new QLabel(grpCurrency), "lblRateNotice");
  lblRateNotice->setWordWrap(true);
  SetVisibleColor(lblRateNotice, "#606060");
  cur->addWidget(lblRateNotice);
  // Limits the column, so that the long notices wrap instead of taking width from the quote.
  grpCurrency->setMaximumWidth(300);
  middle->addWidget(grpCurrency);
  middle->addStretch(1);

  auto* right = new QVBoxLayout;
  // This column alone has a stretch factor, so extra window width goes to the log.
  columns->addLayout(right, 1);
  pnlOnlineWarn = Named(new QFrame(page), "pnlOnlineWarn");
  pnlOnlineWarn->setFrameShape(QFrame::StyledPanel);
  pnlOnlineWarn->setStyleSheet("background-color: #FFF3C0;");
  auto* warn = new QHBoxLayout(pnlOnlineWarn);
  warn->addWidget(
      new QLabel("Reading online price list. This may take up to 20 seconds...", pnlOnlineWarn));
  pnlOnlineWarn->hide();
  right->addWidget(pnlOnlineWarn);
  Log = Named(new foundation::TRichLog(page), "Log");
  Log->setReadOnly(true);
  // The quote is laid out with blanks (the centred title, indented blocks).
  Log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Log->setMinimumWidth(420);
  right->addWidget(Log, 1);
  lblCustomDisc = Named(new QLabel("Additional discount enabled!", page), "lblCustomDisc");
  SetVisibleColor(lblCustomDisc, "#C00000");
  lblCustomDisc->hide();
  right->addWidget(lblCustomDisc);
  lblTotalPrice = Named(new QLabel(page), "lblTotalPrice");
  QFont big = lblTotalPrice->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  lblTotalPrice->setFont(big);
  btnBankDetails = Named(new QPushButton("Show bank details", page), "btnBankDetails",
                         "Where to send the money");
  btnPlaceOrder = Named(new QPushButton("Place order now", page), "btnPlaceOrder",
                        "Pressing this button will not place order immediately. You will have "
                        "the chance to review your order.");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblTotalPrice);
  bottom->addStretch(1);
  bottom->addWidget(btnBankDetails);
  bottom->addWidget(btnPlaceOrder);
  right->addLayout(bottom);
  lblMinOrder = Named(new QLabel(page), "lblMinOrder");
  SetVisibleColor(lblMinOrder, "#C00000");
  lblMinOrder->hide();
  right->addWidget(lblMinOrder);
  return page;
}

QWidget* TMainForm::BuildDiscountPage() {
  auto* page = Named(new QWidget, "tabDiscount");
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // 100% can be entered, but no price can be computed from it: the user gets an error and the
  // quote on show stays as it was.
  spnDiscPercent = Spin(page, "spnDiscPercent", 0, 100, 0);
  spnDiscAmount = Spin(page, "spnDiscAmount", 0, 100000, 0);
  edtDiscReason = Named(new QLineEdit(page), "edtDiscReason", "Printed on the quote");
  // The layout keeps fields at their size hint, so the room for a longer reason has to come from a
  // minimum width.
  edtDiscReason->setMinimumWidth(360);
  // With this on, the total is raised to a multiple of five and lowered by 0.1: 102.9 becomes
  // 104.9 and 125.01 becomes 129.9, while an exact 125 becomes 124.9.
  chkBeautifyPrice = Check(page, "chkBeautifyPrice", "Beautify price", "Totals end in 4.9 or 9.9");
  chkBeautifyPrice->setChecked(true);
  lblWarnDisc = Named(new QLabel("Both discounts apply!", page), "lblWarnDisc");
  SetVisibleColor(lblWarnDisc, "#C00000");
  lblWarnDisc->hide();
  form->addRow("Discount (%) from product's price:", spnDiscPercent);
  form->addRow("Discount ($) from product's price:", spnDiscAmount);
  form->addRow("Reason", edtDiscReason);
  form->addRow("", chkBeautifyPrice);
  form->addRow("", lblWarnDisc);
  return page;
}

// Makes the label without an address. SetLink() adds that once the settings are loaded, and a
// click then goes through OpenUrl() rather than being opened by Qt itself.
QLabel* TMainForm::MakeLink(const char* name, const QString& text) {
  auto* label = Named(new QLabel(text), name);
  label->setTextFormat(Qt::RichText);
  connect(label, &QLabel::linkActivated, this,
          [](const QString& url) { foundation::OpenUrl(S(url)); });
  return label;
}

void TMainForm::SetLink(QLabel* label, const std::string& url) {
  // The caption is kept as plain text; only the address goes into the link.
  const QString caption = label->property("caption").toString();
  // An empty address and one that is not allowed end the same way: a disabled label with its plain
  // caption, so that nothing can be clicked.
  if (url.empty() || !foundation::IsAllowedWebAddress(url)) {
    label->setText(caption.toHtmlEscaped());
    label->setEnabled(false);
    label->setToolTip("The address of this page is not set.");
    return;
  }
  // Both values are escaped, so an "&" or a quotation mark in the address cannot break the markup.
  // They go in through a single arg() call because, with two chained calls, a "%2F" inside the
  // address would be taken for the place marker %2.
  label->setText(
      QString("<a href=\"%1\">%2</a>").arg(Q(url).toHtmlEscaped(), caption.toHtmlEscaped()));
  label->setEnabled(true);
  label->setToolTip(Q(url));
}

QWidget* TMainForm::BuildSupportPage() {
  auto* page = Named(new QWidget, "tabSupport");
  auto* layout = new QVBoxLayout(page);
  lblVersion = Named(new QLabel(page), "lblVersion");
  QFont big = lblVersion->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.3);
  lblVersion->setFont(big);
  lblVersion2 = Named(new QLabel(page), "lblVersion2");
  layout->addWidget(lblVersion);
  layout->addWidget(lblVersion2);
  layout->addSpacing(12);
  // Pairs the address of each label field with its object name and caption, so that the loop can
  // create the label and store it in the field. A new link needs a row here and a SetLink() call
  // in LateInitialize().
  const std::pair<QLabel**, std::pair<const char*, const char*>> links[] = {
      {&lnkHowToOrder, {"lnkHowToOrder", "How to order"}},
      {&lnkReseller, {"lnkReseller", "Reseller details (only for payments with credit card)"}},
      {&lnkContact, {"lnkContact", "Problems placing the order? Contact us."}},
      {&lnkModules, {"lnkModules", "Module details"}},
  };
  // SetLink() takes the caption from the "caption" property, so a label without that property
  // would end up with no text. Until then the caption is shown without a link.
  for (const auto& [field, text] : links) {
    *field = MakeLink(text.first, text.second);
    (*field)->setProperty("caption", QString(text.second));
    (*field)->setText(text.second);
    layout->addWidget(*field);
  }
  layout->addSpacing(12);
  btnCheckInternet = Named(new QPushButton("Check Internet connection", page), "btnCheckInternet",
                           "Tests whether this program can reach the Internet");
  btnGetIni = Named(new QPushButton("Migrate the configuration file", page), "btnGetIni",
                    "Opens the folder of the configuration file");
  btnShortcut = Named(new QPushButton("Create desktop shortcut", page), "btnShortcut");
  layout->addLayout(Row({btnCheckInternet}));
  layout->addLayout(Row({btnGetIni}));
  layout->addLayout(Row({btnShortcut}));
  layout->addStretch(1);
  return page;
}

void TMainForm::ConnectInputs() {
  // RecomputePrice() reads all the controls again and makes no use of the sender.
  auto recompute = [this] { RecomputePrice(sender()); };
  // The signal is toggled rather than clicked, so changes made by code count as well. Those made
  // while loading or during a computation are turned away by the flags in RecomputePrice().
  for (QCheckBox* box :
       {chkModBatch, chkModMutations, chkModBaseCaller, chkModBatchProc, chkModCmdLine, chkUpgrades,
        chkFerrand, chkCalif, chkAdditDocs, chkBankFee, chkBeautifyPrice})
    connect(box, &QCheckBox::toggled, this, recompute);
  // These two boxes have handlers of their own because a change to them can be taken back.
  connect(chkModBasics, &QCheckBox::toggled, this, [this] { chkModBasicsClick(); });
  connect(chkModSeqAsm, &QCheckBox::toggled, this, [this] { chkModSeqAsmClick(); });
  // A switch between radio buttons recomputes once, for the one that was checked.
  for (QRadioButton* radio : {radTypeAca, radTypeBus, radLicSingle, radLicSite, radLicRnt,
                              radPayWire, radPayCC, radEuro, radUSD})
    connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
      if (on) RecomputePrice(radio);
    });
  for (QSpinBox* spin :
       {spnRentMonths, spnNoOfLic, spnUpgrYears, spnWireFee, spnDiscPercent, spnDiscAmount})
    connect(spin, &QSpinBox::valueChanged, this, recompute);
  // The customer fields do not change the price, but they are printed in the quote, so it has to
  // be made again. The discount reason also decides whether a warning is shown.
  for (QLineEdit* edit : {edtFirstName, edtCountry, edtDiscReason})
    connect(edit, &QLineEdit::textChanged, this, recompute);
  // ColorEmail() does not look at FBuilding, so a text set while the window is still loading gets
  // its colour too.
  edtUserEmail->OnChange = [this](QObject* sender) {
    ColorEmail();
    RecomputePrice(sender);
  };
  connect(edtCompanyName, &QPlainTextEdit::textChanged, this, recompute);
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  connect(btnPlaceOrder, &QPushButton::clicked, this, [this] { btnPlaceOrderClick(); });
  connect(btnBankDetails, &QPushButton::clicked, this, [this] { btnBankDetailsClick(); });
  connect(btnCheckInternet, &QPushButton::clicked, this, [this] { btnCheckInternetClick(); });
  connect(btnGetIni, &QPushButton::clicked, this, [this] { btnGetIniClick(); });
  connect(btnShortcut, &QPushButton::clicked, this, [this] { btnShortcutClick(); });
}

// --- Start-up ---

void TMainForm::SetCaption(const std::string& text) {
  std::string caption = foundation::AppName + foundation::TAppData::GetVersionInfoV();
  if (!text.empty()) caption += " - " + text;
  setWindowTitle(Q(caption));
}

// The second half of start-up, run after SetWireForm(). Settings come first, then the saved
// control values, then a first quote, and the network last. FBuilding stays set until everything
// is restored.
void TMainForm::LateInitialize() {
  FSettings = LoadSettings();
  // Has to be done before any connection check, or the check would use the page set before.
  foundation::SetInternetTestPage(FSettings.InternetTestUrl);
  SetCaption();
  PageControl->setTabVisible(PageControl->indexOf(tabUpgrade), false);
  lblVersion->setText(Q(foundation::AppName));
  lblVersion2->setText("v5");
  SetLink(lnkHowToOrder, FSettings.HowToOrderUrl);
  SetLink(lnkReseller, FSettings.ResellerUrl);
  SetLink(lnkContact, FSettings.ContactUrl);
  SetLink(lnkModules, FSettings.ModulesUrl);
  lblMinOrder->setText("Orders under " + QString::number(kMinOrderWire) +
                       " cannot be placed via bank transfer");

  foundation::AppInitializing = false;
  // Restoring a control raises its change signal. With FBuilding still set these signals do
  // nothing to the price; otherwise the coupling rules would run on a half-restored window and
  // could overwrite choices that are yet to be loaded.
  foundation::LoadFormFromIni(this, false);
  // The counterpart of the write in SaveBeforeExit(). At the first start there is no such file and
  // the field is left alone.
  const fs::path orgFile =
      fs::path(foundation::CurrentAppData()->AppDataFolder()) / kCustomerOrgFile;
  // With an error code the file queries do not throw; a query that fails counts as "not there".
  std::error_code ec;
  if (fs::is_regular_file(orgFile, ec)) {
    try {
      edtCompanyName->setPlainText(Q(foundation::FileToString(orgFile)));
    } catch (const foundation::EFileError&) {
      // An unreadable organisation file only leaves the field empty.
    }
  }
  // Comes after the saved state is loaded, so the window opens on the price page whatever was
  // restored.
  PageControl->setCurrentWidget(tabMain);
  // The marker's existence is enough; its content is not read. It decides only whether the page is
  // shown: ReadInputs() uses the discount controls even when the page is hidden.
  const bool discounts =
      fs::exists(fs::path(foundation::TAppData::CurFolder()) / kDiscountMarker, ec);
  PageControl->setTabVisible(PageControl->indexOf(tabDiscount), discounts);
  if (frmWire) {
    foundation::LoadFormFromIni(frmWire, false);
    frmWire->LogWire->AddInfo(GetBankDetailsText());
  }

  // Cleared when the last value is in place, so the first quote is computed once from the complete
  // state.
  FBuilding = false;
  RecomputePrice();

  if (foundation::CurrentAppData() && foundation::CurrentAppData()->RunningFirstTime()) {
    // Moves the top left corner so that the centres meet. On a free area of 1920 x 1080 the centre
    // is (959, 539); a 940 x 640 window has its own at (469, 319), so it goes to (490, 220).
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    if (frmWire) frmWire->move(geometry().center() - frmWire->rect().center());
    if (MesajYesNo("Do you want a desktop shortcut for this program?")) btnShortcutClick();
    foundation::ShowInfo("This program is fully documented. Just hold your mouse cursor over a "
                         "control for a second and an explanatory tool-tip will pop-up.");
  }
  // Left to the end because it can take a while. By now a quote in dollars is already on show.
  FetchExchangeRate();
}

// --- Exchange rate ---

void TMainForm::FetchExchangeRate() {
  // Without an address the answer keeps its initial status, for which RateNotice() gives the text
  // that no address is set.
  TRateAnswer answer;
  if (!FSettings.ExchangeRateUrl.empty()) {
    pnlOnlineWarn->show();
    // Lets the panel be painted before the fetch blocks the window.
    platform::UI().ProcessMessages();
    try {
      // The namespace is needed, since the plain name would find this method instead of the
      // function.
      answer = tarifex::FetchExchangeRate(FSettings.ExchangeRateUrl);
    } catch (...) {
      // Any failure counts as "not reached", so the panel is always hidden again and start-up goes
      // on.
      answer.Status = TRateStatus::NotReached;
    }
    pnlOnlineWarn->hide();
  }
  // The rate changes only after a successful fetch. If 0.92 was read earlier and the server now
  // sends nonsense, 0.92 stays and the notice says that the last rate is kept. The second argument
  // tells RateNotice() whether there is a rate to keep.
  if (answer.Status == TRateStatus::Fetched) FRate = answer.Rate;
  FRateNotice = RateNotice(answer.Status, FRate > 0);
  UpdateRateNotice();
  // A quote in dollars does not depend on the rate, so it is left as it is.
  if (answer.Status == TRateStatus::Fetched && radEuro->isChecked()) RecomputePrice();
}

void TMainForm::UpdateRateNotice() {
  lblRateNotice->setText(Q(FRateNotice));
  lblRateNotice->setVisible(!FRateNotice.empty());
}

// --- Price ---

TPriceInputs TMainForm::ReadInputs() const {
  // The "Basic tools" box is left out, as it is always ticked and has no field in the inputs.
  TPriceInputs in;
  in.ModSeqAsm = chkModSeqAsm->isChecked();
  in.ModBatch = chkModBatch->isChecked();
  in.ModMutations = chkModMutations->isChecked();
  in.ModBaseCaller = chkModBaseCaller->isChecked();
  in.ModBatchProc = chkModBatchProc->isChecked();
  in.ModCmdLine = chkModCmdLine->isChecked();
  in.UserType = radTypeBus->isChecked() ? TUserType::Business : TUserType::Academic;
  // Rent is what remains when neither of the other two is checked, so a new licence type needs its
  // own test before it.
  in.Licence = radLicSite->isChecked()     ? TLicenceType::Site
               : radLicSingle->isChecked() ? TLicenceType::Standard
                                           : TLicenceType::Rent;
  in.RentMonths = spnRentMonths->value();
  in.Seats = spnNoOfLic->value();
  in.Upgrades = chkUpgrades->isChecked();
  in.UpgradeYears = spnUpgrYears->value();
  in.Ferrand = chkFerrand->isChecked();
  in.California = chkCalif->isChecked();
  in.Payment = radPayCC->isChecked() ? TPayment::Other : TPayment::Wire;
  in.AdditionalDocs = chkAdditDocs->isChecked();
  in.BankFee = chkBankFee->isChecked();
  in.WireFee = spnWireFee->value();
  in.Currency = radEuro->isChecked() ? TCurrency::Euro : TCurrency::USD;
  in.DiscPercent = spnDiscPercent->value();
  in.DiscAmount = spnDiscAmount->value();
  in.DiscReason = S(edtDiscReason->text());
  in.Beautify = chkBeautifyPrice->isChecked();
  return in;
}

// Writes back the fields that the coupling rules may correct, and no others. If a rule starts to
// change another field, that field needs a line here, or the quote and the window would disagree.
// The signals raised here find FComputing set and end there.
void TMainForm::WriteInputs(const TPriceInputs& in) {
  chkModSeqAsm->setChecked(in.ModSeqAsm);
  chkModBaseCaller->setChecked(in.ModBaseCaller);
  chkModCmdLine->setChecked(in.ModCmdLine);
  chkUpgrades->setChecked(in.Upgrades);
  spnNoOfLic->setValue(in.Seats);
  (in.Currency == TCurrency::Euro ? radEuro : radUSD)->setChecked(true);
}

void TMainForm::ShowStates(const TControlStates& states) {
  chkUpgrades->setEnabled(states.UpgradesEnabled);
  spnUpgrYears->setEnabled(states.UpgradesEnabled);
  // Reaches the controls inside the group as well, so the spin box is disabled along with its box.
  foundation::EnableGroupBox(grpNoOfLic, states.QuantityEnabled);
  lblDiscount->setVisible(states.QuantityEnabled);
  chkBankFee->setVisible(states.WireControlsVisible);
  spnWireFee->setVisible(states.WireControlsVisible);
  btnBankDetails->setVisible(states.WireControlsVisible);
  lblWarnDisc->setVisible(states.WarnDiscVisible);
  lblCustomDisc->setVisible(states.CustomDiscVisible);
  chkCalif->setEnabled(states.CaliforniaEnabled);
  // The rules can hide the bank window but never open it; that is left to btnBankDetailsClick().
  if (states.HideBankWindow && frmWire) frmWire->hide();
}

TQuoteFrame TMainForm::MakeQuoteFrame() const {
  TQuoteFrame frame;
  // Made again for each computation from the date, the hour and the program version, so the number
  // on show can change while the window stays open.
  frame.QuoteNo = QuoteNumber(CurrentYear(), CurrentMonth(), CurrentDay(), CurrentHour(),
                              foundation::TAppData::GetVersionInfo(false));
  // Takes the time from the program's own clock, like the rest of the program, and turns it into a
  // local date.
  const QDate today =
      QDateTime::fromMSecsSinceEpoch(
          std::chrono::duration_cast<std::chrono::milliseconds>(platform::Now().time_since_epoch())
              .count())
          .date();
  frame.Date = S(QLocale().toString(today, QLocale::ShortFormat));
  frame.SellerLines = SellerBlock(FSettings);
  frame.CustomerBlock = GetCustomerDetails();
  frame.OrderEmail = FSettings.OrderEmail;
  return frame;
}

void TMainForm::ShowResult(const TPriceResult& result) {
  Log->Clear();
  // Empty lines are picked out before the kind is looked at, so an empty bold line also becomes a
  // plain blank row.
  for (const TQuoteLine& line : result.Lines) {
    if (line.text.empty())
      Log->AddEmptyRow();
    else if (line.kind == TLineKind::Bold)
      Log->AddBold(line.text);
    else if (line.kind == TLineKind::Info)
      Log->AddInfo(line.text);
    else
      Log->AddMsg(line.text);
  }
  // Makes the last row of the log, and of the saved file, a line with text.
  Log->RemoveLastEmptyRows();
  lblTotalPrice->setText(Q(result.TotalLabel));
  lblMinOrder->setVisible(result.MinOrderVisible);
  lblNotOnline->setVisible(result.NotOnlineVisible);
}

void TMainForm::RecomputePrice(QObject*) {
  // The first flag covers loading and taking down the window, the second covers the signals raised
  // by WriteInputs(). Without the second one, each correction would start another computation
  // inside this one.
  if (FBuilding || FComputing) return;
  FComputing = true;
  // Clears the flag on every way out, exceptions included. If it stayed set, the quote would never
  // be updated again.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{FComputing};

  TPriceInputs in = ReadInputs();
  // Changes its argument: with a site licence and 5 seats, the seats become 1; with card payment
  // and Euro, the currency becomes dollars. Everything below must therefore use the corrected
  // inputs.
  const TControlStates states = ApplyCouplingRules(in);
  WriteInputs(in);
  ShowStates(states);
  if (states.ReasonMissing) foundation::ShowWarning("Reason for discount not specified!");
  try {
    // ComputePrice() finishes before ShowResult() clears the log, which is what keeps the old
    // quote intact when it throws. A rate of 0 means that none is known, and the total then stays
    // in dollars.
    ShowResult(ComputePrice(in, FRate, MakeQuoteFrame()));
  } catch (const EPriceError& e) {
    // The quote keeps its previous text.
    foundation::ShowError(e.what());
  }
}

// --- Customer and bank details ---

std::string TMainForm::GetCustomerDetails() const {
  return CustomerDetails(S(edtFirstName->text()), S(edtCompanyName->toPlainText()),
                         S(edtCountry->text()), S(edtUserEmail->text()));
}

std::string TMainForm::GetBankDetailsText() const {
  // A details file in the program's folder wins over the text built from the settings.
  return BankDetailsText(foundation::TAppData::CurFolder(), FSettings);
}

void TMainForm::ColorEmail() {
  const QString text = edtUserEmail->text();
  // The trimmed text serves only to recognise an empty field. The full text is passed on because
  // IsValidEmail() trims it too, so blanks around a good address do no harm.
  edtUserEmail->SetValid(text.trimmed().isEmpty() ? vaNone
                         : IsValidEmail(S(text))  ? vaValid
                                                  : vaInvalid);
}

// --- Handlers ---

std::string TMainForm::QuoteFile() {
  return (foundation::GetSpecialFolder(foundation::CSIDL_DESKTOPDIRECTORY, true) / kQuoteFileName)
      .string();
}

void TMainForm::btnPlaceOrderClick() {
  const std::string file = QuoteFile();
  try {
    // Saves the log as it stands, without computing anything, so the file matches what the user
    // sees.
    Log->SaveAsRtf(file);
  } catch (const std::exception& e) {
    foundation::ShowError(std::string("Cannot save the proforma.\r\n") + e.what());
    // Stops here, so that neither the bank details nor the message about a saved file follow a
    // failed save.
    return;
  }
  // Opened before the message box, so the details are already on screen when the user reads it.
  if (radPayWire->isChecked()) btnBankDetailsClick();
  foundation::ShowInfo("The proforma was saved on your desktop as \"" +
                       std::string(kQuoteFileName) + "\"\r\nPlease send a copy of it to " +
                       FSettings.OrderEmail +
                       "\r\nHint: You can double click the RTF file to open it in your default "
                       "text editor.");
}

void TMainForm::btnBankDetailsClick() {
  if (!frmWire) return;
  // showNormal() brings the window back if it was minimised; the two calls after it put an already
  // open window in front.
  frmWire->showNormal();
  frmWire->raise();
  frmWire->activateWindow();
}

void TMainForm::btnClearClick() {
  // Emptying the field is enough to forget the organisation: SaveBeforeExit() writes the empty
  // text to its file and the next start finds nothing.
  edtCompanyName->clear();
  edtCountry->clear();
  edtFirstName->clear();
  edtUserEmail->clear();
  RecomputePrice(btnClear);
}

void TMainForm::btnCheckInternetClick() {
  // Only the result 1 leads to a new fetch. With any other, the rate and its notice stay as they
  // were.
  if (foundation::CheckInternetAccessMsg(false) == 1) FetchExchangeRate();
}

void TMainForm::btnGetIniClick() {
  foundation::ShellExplore(foundation::CurrentAppData()->AppDataFolder());
}

void TMainForm::btnShortcutClick() {
  if (!foundation::CreateAppShortcut(foundation::AppName, true))
    foundation::ShowError("Cannot create the desktop shortcut.");
}

void TMainForm::chkModBasicsClick() {
  // Ticking the box again calls this handler once more, which then finds it checked and stops. No
  // price is computed, as this module is not among the inputs.
  if (!chkModBasics->isChecked()) chkModBasics->setChecked(true);
}

void TMainForm::chkModSeqAsmClick() {
  // Asks only when the user removes the tick. While the window loads, saves or writes corrections
  // back, the box may change without a question. After a No, setChecked() comes back into this
  // handler with the box ticked, so nothing is asked twice.
  if (!FBuilding && !FComputing && !chkModSeqAsm->isChecked() &&
      foundation::ShowMsgBox("\"Standard Sequence Assembly\" is the main module. Are you sure you "
                             "want to disable it?",
                             "", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    chkModSeqAsm->setChecked(true);
  RecomputePrice(chkModSeqAsm);
}

// --- End ---

void TMainForm::SaveBeforeExit() {
  // FSaved makes the second call, from the destructor after closeEvent(), do nothing. FBuilding is
  // still set if LateInitialize() never finished; saving then would replace the user's stored
  // choices with the built-in defaults.
  if (FSaved || FBuilding) return;
  FSaved = true;
  FBuilding = true; // no recomputation while the window is taken down
  // The main module is stored as ticked, so it comes back ticked at the next start. FBuilding has
  // to be set before this line, or the change would recompute the price.
  chkModSeqAsm->setChecked(true);
  foundation::SaveFormToIni(this, false);
  // Writes the settings back even if unchanged, so that keys with default values appear in the
  // file and can be edited there.
  SaveSettings(FSettings);
  // The application data may be gone when the destructor calls this; the organisation is then not
  // written.
  if (foundation::TAppData* app = foundation::CurrentAppData()) {
    try {
      foundation::StringToFile(fs::path(app->AppDataFolder()) / kCustomerOrgFile,
                               S(edtCompanyName->toPlainText()), true);
    } catch (const foundation::EFileError& e) {
      // A file error is reported and does not keep the window from closing.
      foundation::ShowError(e.what());
    }
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Saves while all controls still hold their values. The event is then accepted in every case, so
  // closing cannot be refused here.
  SaveBeforeExit();
  // The bank details are in a separate window, which would otherwise stay on screen.
  if (frmWire) frmWire->close();
  event->accept();
}

} // namespace tarifex
