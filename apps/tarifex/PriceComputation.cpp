/*
 * Turns the choices of an order into a price and the text of a proforma invoice.
 * ApplyCouplingRules brings contradictory inputs into line, in place, and says which controls to
 * enable or show; ComputePrice does not repeat those rules and expects inputs that already follow
 * them. It works out a seat price, sums the seats, then applies upgrades, discounts and fees in a
 * fixed order, building the text along the way. No state is kept between calls.
 */
#include "apps/tarifex/PriceComputation.h"

#include "apps/tarifex/TarifexLib.h"
#include "foundation/ccCore.h"
#include "foundation/cmMath.h"

#include <algorithm>
#include <cmath>

namespace tarifex {

namespace {

constexpr const char* kUnderscores = "____________________________________________";
constexpr long double kFerrandPrice = 19.9L;
constexpr int kCardFeePercent = 4;
constexpr int kDocumentsFee = 15;
constexpr int kMinTotal = 40;

std::string YesNo(bool value) { return value ? "Yes" : "No"; }

// The seat price P after the modules and the licence type.
float SeatBasePrice(const TPriceInputs& in, std::string& licenceText) {
  float P = 80;
  if (in.ModSeqAsm) P = P + 700;
  if (in.ModBatch) P = P + 240;
  if (in.ModMutations) P = P + 300;
  if (in.ModBaseCaller) P = P + 84;
  if (in.ModBatchProc) P = P + 49;
  if (in.ModCmdLine) P = P + 200;
  switch (in.Licence) {
  case TLicenceType::Rent:
    // A rent of 6 months with P at 780 costs (780 + 40) * 6 * 0.15 = 738. A batch surcharge may
    // then come on top; batch assembly takes precedence over batch processing, so the two are not
    // combined.
    P = static_cast<float>((static_cast<long double>(P) + 40) * in.RentMonths * 0.15L);
    if (in.ModBatch)
      P = static_cast<float>(P * 1.4L + 200);
    else if (in.ModBatchProc)
      P = static_cast<float>(P * 1.2L + 100);
    licenceText = "Rent (it will expire after a while!)";
    break;
  case TLicenceType::Standard:
    licenceText = "Standard";
    break;
  case TLicenceType::Site:
    P = static_cast<float>(P * 8.0L);
    licenceText = "Site";
    break;
  }
  return P;
}

void AddLines(std::vector<TQuoteLine>& lines, const std::string& text, TLineKind kind) {
  for (const std::string& line : foundation::SplitToStringList(text, kLineBreak))
    lines.push_back({line, kind});
}

} // namespace

// Changes its argument, so the caller sees the corrected choices. The states follow from the
// corrected values: a rent, for example, clears Upgrades and also disables its control.
TControlStates ApplyCouplingRules(TPriceInputs& in) {
  TControlStates s;
  if (in.ModMutations) in.ModBaseCaller = true;
  if (in.ModBatch) in.ModSeqAsm = true;
  if (in.Payment == TPayment::Other) in.Currency = TCurrency::USD;
  const bool rent = in.Licence == TLicenceType::Rent;
  if (rent) {
    in.Upgrades = false;
    in.ModCmdLine = false;
  }
  s.UpgradesEnabled = !rent;
  s.QuantityEnabled = in.Licence != TLicenceType::Site;
  // A site licence has no seat count; 1 keeps later steps such as the upgrade charge to a single
  // share.
  if (in.Licence == TLicenceType::Site) in.Seats = 1;
  s.WireControlsVisible = in.Payment == TPayment::Wire;
  s.WarnDiscVisible = in.DiscPercent >= 1 && in.DiscAmount > 0;
  s.CustomDiscVisible = in.DiscPercent > 0 || in.DiscAmount > 0;
  s.ReasonMissing = s.CustomDiscVisible && in.DiscReason.empty();
  s.CaliforniaEnabled = in.Payment == TPayment::Other;
  s.HideBankWindow = in.Payment == TPayment::Other;
  return s;
}

// Seat 1 pays in full, seats 2 and 3 get 10 and 20 percent off, and from seat 4 on it stays at 30.
int VolumeDiscountPercent(int seat) { return std::min((seat - 1) * 10, 30); }

// One bit per module, so each combination has its own number: standard assembly with batch
// assembly gives 1 + 2 = 3.
int ModuleCode(const TPriceInputs& in) {
  return (in.ModSeqAsm ? 1 : 0) | (in.ModBatch ? 2 : 0) | (in.ModMutations ? 4 : 0) |
         (in.ModBaseCaller ? 8 : 0) | (in.ModBatchProc ? 16 : 0) | (in.ModCmdLine ? 32 : 0);
}

std::string QuoteNumber(int year, int month, int day, int hour, const std::string& version) {
  // The parts are added, not joined: year 2024, month 5, day 17, hour 9 and version 3.1 give
  // XR2055-3.1.
  return "XR" + std::to_string(year + month + day + hour) + "-" + version;
}

std::string Amount(long double value) { return foundation::FormatRealDigits(1, true, value); }

TPriceResult ComputePrice(const TPriceInputs& in, long double rate, const TQuoteFrame& frame) {
  const std::string LB = kLineBreak;
  TPriceResult r;
  std::string licenceText;
  const bool site = in.Licence == TLicenceType::Site;
  const bool academic = in.UserType == TUserType::Academic;
  const bool wire = in.Payment == TPayment::Wire;

  float P = SeatBasePrice(in, licenceText);
  float D = 0, Q = P;
  if (academic) {
    // With P at 780 the academic discount D is 351, and Q, the seat price used from here on, is
    // 429.
    D = static_cast<float>(foundation::PercentOf(P, 45));
    Q = static_cast<float>(static_cast<long double>(P) - D);
  }

  // Seats, each with its volume discount, rounded half to even.
  long double T = 0;
  std::string seatText;
  if (site) {
    T = Q;
  } else {
    for (int n = 1; n <= in.Seats; ++n) {
      const int percent = VolumeDiscountPercent(n);
      const int price = static_cast<int>(std::nearbyint(SeatPrice(static_cast<float>(percent), Q)));
      r.SeatPrices.push_back(price);
      T += price;
      seatText += "  Price for " + OrdinalText(n) + " license: " + Amount(price) + " (" +
                  std::to_string(percent) + "% discount)" + LB;
    }
    const int next = VolumeDiscountPercent(in.Seats + 1);
    // Shown for one to three seats; from four on the next seat would get the same 30 percent.
    if (VolumeDiscountPercent(in.Seats) < next)
      seatText += "  Volume discount for the next license: " + std::to_string(next) + "%";
  }

  std::string optionsText;
  if (in.Upgrades) {
    // A fifth of Q for each year and seat, without the volume discount: two years at Q = 429 make
    // 171.6 a seat. It joins T before the discounts below, which therefore lower it too.
    const float perSeat = static_cast<float>(in.UpgradeYears * 0.2L * Q);
    T += static_cast<long double>(in.Seats) * perSeat;
    optionsText += "Free upgrades warranty: " + std::to_string(in.UpgradeYears) + " year(s) " + LB;
  }
  // The percentage goes before the fixed amount: 1000 less 10 percent and then 50 is 850, while
  // the other order would give 855.
  T = T - foundation::PercentOf(T, in.DiscPercent);
  T = T - in.DiscAmount;
  if (in.Ferrand) {
    optionsText += std::string("Bundle: Ferrand (") + "19.9" + ")" + LB;
    // Added after the discounts, so the bundle keeps its full price, but before the card fee,
    // which covers it.
    T += kFerrandPrice;
  }
  if (!wire) T += foundation::PercentOf(T, kCardFeePercent);
  if (in.AdditionalDocs) T += kDocumentsFee;
  // Checked before a bank fee is added and before the total is beautified; the exception leaves
  // the caller without a partial quote.
  if (T < kMinTotal && in.ModSeqAsm) throw EPriceError("Cannot compute price. Please email us!");

  std::string q;
  q += std::string("                        PROFORMA INVOICE") + LB;
  q += "                          No: " + frame.QuoteNo + LB;
  q += "                            Date: " + frame.Date + LB;
  q += kUnderscores + LB;
  q += LB;
  q += "Product:  DNA Welto Sequence Assembler " + LB;
  q += "Sold by:" + LB;
  for (const std::string& line : frame.SellerLines)
    q += line + LB;
  q += frame.CustomerBlock;
  q += LB + kUnderscores + LB;
  q += LB;
  q += "License type: " + licenceText + LB;
  q += std::string("User type: ") + (academic ? "Academic" : "Business") + LB;
  if (site)
    q += "Price: $" + Amount(P);
  else
    q += "Price per license: $" + Amount(P);
  if (academic) q += " - $" + Amount(D) + " (academic discount)";
  q += LB;
  if (site)
    q += "Quantity: unlimited no. of licenses per site" + LB;
  else
    q += "Quantity: " + std::to_string(in.Seats) + " license(s)" + LB;
  q += LB;
  q += "Purchased modules  (code " + std::to_string(ModuleCode(in)) + "): " + LB;
  q += "  * Basic tools: Yes" + LB;
  q += "  * Standard seq assembly: " + YesNo(in.ModSeqAsm) + LB;
  q += "  * Batch sequence assembly: " + YesNo(in.ModBatch) + LB;
  q += "  * Mutation detection: " + YesNo(in.ModMutations) + LB;
  q += "  * Base caller: " + YesNo(in.ModBaseCaller) + LB;
  q += "  * Batch sequence processing: " + YesNo(in.ModBatchProc) + LB;
  q += "  * Console (assembly from command line): " + YesNo(in.ModCmdLine) + LB;
  q += LB;
  if (in.DiscAmount >= 1) q += "  " + in.DiscReason + " $" + Amount(in.DiscAmount) + LB;
  if (in.DiscPercent > 0)
    q += "  " + in.DiscReason + ": " + std::to_string(in.DiscPercent) + "%" + LB;
  if (!site) q += seatText + LB;
  q += LB + optionsText;
  if (!wire)
    q += "Credit card processor fee: " + std::to_string(kCardFeePercent) +
         "% (pay via WireTransfer to avoid this fee)" + LB;
  if (wire && in.BankFee) {
    q += "Wire transfer fee (added by customer's bank): " + std::to_string(in.WireFee) + LB;
    T += in.WireFee;
  }
  q += "VAT: 0%" + LB;
  // Drops the last line break, so that the text ends with the VAT line itself.
  q.erase(q.size() - LB.size());
  r.QuoteText = q;
  // The totals below go into Lines and TotalLabel, not into QuoteText.
  AddLines(r.Lines, q, TLineKind::Plain);

  if (in.Currency == TCurrency::Euro && rate > 0) {
    r.InEuro = true;
    r.Euro = T * rate;
    if (in.Beautify) {
      // Each total is beautified by itself, so the euro figure starts from the unrounded dollars:
      // 1000 at a rate of 0.92 goes in as 920.
      r.Euro = BeautifyPrice(r.Euro);
      T = BeautifyPrice(T);
    }
    r.Lines.push_back({"TOTAL: \u20AC" + Amount(r.Euro), TLineKind::Bold});
  } else {
    if (in.Beautify) T = BeautifyPrice(T);
    r.Lines.push_back({"TOTAL: $" + Amount(T), TLineKind::Bold});
  }
  r.NotOnlineVisible = in.Currency == TCurrency::Euro && rate == 0;

  r.CaliforniaTax = in.California && in.Payment == TPayment::Other;
  if (r.CaliforniaTax) {
    r.Lines.insert(r.Lines.end(), 2, TQuoteLine{});
    r.Lines.push_back({"Additional tax (approx. 8%) will be charged by USA government. This tax "
                       "will be added to the price displayed above (and clearly displayed in on "
                       "the screen at the appropriate moment)",
                       TLineKind::Info});
  }
  r.Lines.insert(r.Lines.end(), 3, TQuoteLine{});
  r.Lines.push_back({"Email this at: " + frame.OrderEmail, TLineKind::Info});

  // This label stays in dollars even when the quote's total is in euro.
  r.TotalLabel = "Total: $" + Amount(T) + (r.CaliforniaTax ? " + California tax" : "");
  r.MinOrderVisible = T < kMinOrderWire && wire;
  while (!r.Lines.empty() && r.Lines.back().text.empty())
    r.Lines.pop_back();

  r.P = P;
  r.D = D;
  r.Q = Q;
  r.T = T;
  return r;
}

} // namespace tarifex
