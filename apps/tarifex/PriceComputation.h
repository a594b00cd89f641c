#pragma once
// The price of a purchase (modules, seats, licence and user type, options, payment) and the text
// of the proforma quote built from it. One call recomputes everything from the window's inputs.
//
// The arithmetic keeps the precisions of the original calculator: the seat price, the price after
// the academic discount and the discount itself are 32-bit floats, the total is extended
// precision, so that the printed amounts stay the same ("$55.3" for an academic discount of
// 55.35, held as 55.349998).
#include <stdexcept>
#include <string>
#include <vector>

namespace tarifex {

enum class TLicenceType { Standard, Site, Rent };
enum class TUserType { Academic, Business };
enum class TPayment { Wire, Other };
enum class TCurrency { USD, Euro };

// The inputs of the "Price" and "Discounts" pages; defaults are the window's design values.
struct TPriceInputs {
  bool ModSeqAsm = true;
  bool ModBatch = false;
  bool ModMutations = false;
  bool ModBaseCaller = false;
  bool ModBatchProc = false;
  bool ModCmdLine = false;
  TUserType UserType = TUserType::Academic;
  TLicenceType Licence = TLicenceType::Rent;
  int RentMonths = 1;
  int Seats = 1;
  bool Upgrades = false;
  int UpgradeYears = 1;
  bool Ferrand = true;
  bool California = false;
  TPayment Payment = TPayment::Wire;
  bool AdditionalDocs = true;
  bool BankFee = false;
  int WireFee = 15;
  TCurrency Currency = TCurrency::USD;
  int DiscPercent = 0;
  int DiscAmount = 0;
  std::string DiscReason;
  bool Beautify = true;
};

// What the coupling rules decide about the controls besides the inputs they change.
struct TControlStates {
  bool UpgradesEnabled = true;
  bool QuantityEnabled = true;     // the quantity group and the volume-discount label
  bool WireControlsVisible = true; // bank fee, its spin edit, "Show bank details"
  bool WarnDiscVisible = false;    // both discounts given
  bool CustomDiscVisible = false;  // "Additional discount enabled!"
  bool ReasonMissing = false;      // a discount without a reason
  bool CaliforniaEnabled = false;
  bool HideBankWindow = false;
};

// Applies the rules between controls to the inputs (a checked module that needs another checks
// it, rent drops the warranty and the console, a site licence is one seat, other payment is in
// USD) and says what the other controls show.
TControlStates ApplyCouplingRules(TPriceInputs& in);

// The volume discount of the n-th seat: 0, 10, 20, then 30 percent.
int VolumeDiscountPercent(int seat);

// The module code: 1 standard assembly, 2 batch assembly, 4 mutations, 8 base caller, 16 batch
// processing, 32 console.
int ModuleCode(const TPriceInputs& in);

// "XR" + (year + month + day + hour) + "-" + version.
std::string QuoteNumber(int year, int month, int day, int hour, const std::string& version);

// The parts of the quote that come from outside the computation.
struct TQuoteFrame {
  std::string QuoteNo;
  std::string Date;                     // today in the short date format
  std::vector<std::string> SellerLines; // indented lines
  std::string CustomerBlock;            // CustomerDetails(), may be empty
  std::string OrderEmail;
};

enum class TLineKind { Plain, Bold, Info };

struct TQuoteLine {
  std::string text;
  TLineKind kind = TLineKind::Plain;
  bool operator==(const TQuoteLine&) const = default;
};

struct TPriceResult {
  float P = 0;          // price of one seat
  float D = 0;          // academic discount
  float Q = 0;          // seat price after the academic discount
  long double T = 0;    // the total in USD (beautified when asked)
  long double Euro = 0; // the total in euro when shown in euro
  bool InEuro = false;
  std::vector<int> SeatPrices;
  std::string QuoteText;         // the quote before the total, CR LF between lines
  std::vector<TQuoteLine> Lines; // everything the log shows, trailing empty lines removed
  std::string TotalLabel;        // "Total: $..."
  bool CaliforniaTax = false;
  bool MinOrderVisible = false;  // wire transfer under the minimum order
  bool NotOnlineVisible = false; // euro asked for, but no rate
};

// Raised when the total of a purchase with the standard module falls below the minimum.
class EPriceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMinOrderWire = 100;
inline constexpr const char* kLineBreak = "\r\n";

// The whole computation for inputs to which the coupling rules were applied; rate is euro per
// US dollar (0: unknown). Raises EPriceError("Cannot compute price. Please email us!").
TPriceResult ComputePrice(const TPriceInputs& in, long double rate, const TQuoteFrame& frame);

// An amount as the quote prints it: no decimals or one.
std::string Amount(long double value);

} // namespace tarifex
