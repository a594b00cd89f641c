/*
 * Checks prices, quote text and the rules between controls against fixed expected values. Prices
 * go through Compute, which applies the coupling rules and then calculates with a fixed frame, so
 * the results depend on neither the clock nor the settings. A test starts either from the window
 * defaults, with bundle, documents and beautifying on, or from Plain, with these off and one seat
 * at exactly 780, and then changes a few fields. The coupling rules, quote number, volume discount
 * and module code are also called directly.
 */
#include "apps/tarifex/PriceComputation.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarifex;
using testing_support::MessageOf;

namespace {

TQuoteFrame Frame() {
  TQuoteFrame frame;
  // The number is the sum 2026 + 12 + 17 + 21 = 2076, which the expected quote text repeats.
  frame.QuoteNo = QuoteNumber(2026, 12, 17, 21, "5.21.0");
  frame.Date = "12/17/26";
  frame.SellerLines = {"        Quarn Design"};
  frame.OrderEmail = "orders@example.com";
  return frame;
}

TPriceResult Compute(TPriceInputs in, long double rate = 0) {
  // The rules change their argument, but in is a copy here, so a test can reuse and alter its own
  // inputs between calls.
  ApplyCouplingRules(in);
  return ComputePrice(in, rate, Frame());
}

// One business seat of the standard module, standard licence, no options, exact totals.
TPriceInputs Plain() {
  TPriceInputs in;
  in.UserType = TUserType::Business;
  in.Licence = TLicenceType::Standard;
  in.Ferrand = false;
  in.AdditionalDocs = false;
  in.Beautify = false;
  return in;
}

} // namespace

TEST(PriceComputation, DefaultWindowGivesTheKnownQuote) {
  // The seat costs 123, less 45% = 67.65, rounded up to 68. Bundle and documents add 19.9 + 15,
  // giving 102.9, and beautifying turns that into 104.9.
  const TPriceResult r = Compute(TPriceInputs{});
  EXPECT_EQ(r.P, 123.0f);
  EXPECT_EQ(r.D, 55.349998f);
  EXPECT_EQ(r.Q, 67.650002f);
  EXPECT_EQ(r.SeatPrices, std::vector<int>{68});
  EXPECT_NEAR(r.T, 104.9L, 1e-12L);
  EXPECT_EQ(r.QuoteText, "                        PROFORMA INVOICE\r\n"
                         "                          No: XR2076-5.21.0\r\n"
                         "                            Date: 12/17/26\r\n"
                         "____________________________________________\r\n"
                         "\r\n"
                         "Product:  DNA Welto Sequence Assembler \r\n"
                         "Sold by:\r\n"
                         "        Quarn Design\r\n"
                         "\r\n"
                         "____________________________________________\r\n"
                         "\r\n"
                         "License type: Rent (it will expire after a while!)\r\n"
                         "User type: Academic\r\n"
                         "Price per license: $123 - $55.3 (academic discount)\r\n"
                         "Quantity: 1 license(s)\r\n"
                         "\r\n"
                         "Purchased modules  (code 1): \r\n"
                         "  * Basic tools: Yes\r\n"
                         "  * Standard seq assembly: Yes\r\n"
                         "  * Batch sequence assembly: No\r\n"
                         "  * Mutation detection: No\r\n"
                         "  * Base caller: No\r\n"
                         "  * Batch sequence processing: No\r\n"
                         "  * Console (assembly from command line): No\r\n"
                         "\r\n"
                         "  Price for 1st license: 68 (0% discount)\r\n"
                         "  Volume discount for the next license: 10%\r\n"
                         "\r\n"
                         "Bundle: Ferrand (19.9)\r\n"
                         "VAT: 0%");
  // The assertion stops the test before n - 5 could wrap around. The log must end with the total,
  // three empty plain lines and the order address.
  ASSERT_GE(r.Lines.size(), 5u);
  const size_t n = r.Lines.size();
  EXPECT_EQ(r.Lines[n - 5], (TQuoteLine{"TOTAL: $104.9", TLineKind::Bold}));
  for (size_t i = n - 4; i < n - 1; ++i)
    EXPECT_EQ(r.Lines[i], TQuoteLine{});
  EXPECT_EQ(r.Lines[n - 1], (TQuoteLine{"Email this at: orders@example.com", TLineKind::Info}));
  EXPECT_EQ(r.TotalLabel, "Total: $104.9");
  EXPECT_FALSE(r.MinOrderVisible);
  EXPECT_FALSE(r.NotOnlineVisible);
}

TEST(PriceComputation, VolumeDiscountPerSeat) {
  TPriceInputs in = Plain();
  in.Seats = 4;
  TPriceResult r = Compute(in);
  // The discounts of 0, 10, 20 and 30 percent each apply to the full 780 and not to the seat
  // before: 702, 624, 546.
  EXPECT_EQ(r.SeatPrices, (std::vector<int>{780, 702, 624, 546}));
  EXPECT_NEAR(r.T, 780 + 702 + 624 + 546, 1e-12L);
  EXPECT_NE(r.QuoteText.find("  Price for 1st license: 780 (0% discount)\r\n"
                             "  Price for 2nd license: 702 (10% discount)\r\n"
                             "  Price for 3rd license: 624 (20% discount)\r\n"
                             "  Price for 4th license: 546 (30% discount)\r\n\r\n"),
            std::string::npos)
      << r.QuoteText;
  // The hint about the next seat is gone at four seats, where the highest discount is reached;
  // three seats still announce 30%.
  EXPECT_EQ(r.QuoteText.find("next license"), std::string::npos);

  in.Seats = 3;
  r = Compute(in);
  EXPECT_NE(r.QuoteText.find("  Price for 3rd license: 624 (20% discount)\r\n"
                             "  Volume discount for the next license: 30%\r\n"),
            std::string::npos)
      << r.QuoteText;
  EXPECT_EQ(VolumeDiscountPercent(1), 0);
  EXPECT_EQ(VolumeDiscountPercent(25), 30);
}

TEST(PriceComputation, SurchargesAndDiscounts) {
  struct Case {
    const char* what;
    std::function<void(TPriceInputs&)> change;
    long double total;
  };
  // Each total is 780 changed by one option or by a pair whose order matters. The expected values
  // therefore fix the sequence of the steps as well as the amounts.
  const Case cases[] = {
      {"plain", [](TPriceInputs&) {}, 780},
      {"batch assembly", [](TPriceInputs& in) { in.ModBatch = true; }, 1020},
      {"mutations bring the base caller", [](TPriceInputs& in) { in.ModMutations = true; },
       80 + 700 + 300 + 84},
      {"base caller", [](TPriceInputs& in) { in.ModBaseCaller = true; }, 864},
      {"batch processing", [](TPriceInputs& in) { in.ModBatchProc = true; }, 829},
      {"console", [](TPriceInputs& in) { in.ModCmdLine = true; }, 980},
      {"academic 45%", [](TPriceInputs& in) { in.UserType = TUserType::Academic; }, 429},
      {"site licence x8", [](TPriceInputs& in) { in.Licence = TLicenceType::Site; }, 6240},
      {"rent 3 months",
       [](TPriceInputs& in) {
         // Three months cost three times the monthly 123 and are not rounded separately.
         in.Licence = TLicenceType::Rent;
         in.RentMonths = 3;
       },
       369},
      {"rent with batch assembly",
       [](TPriceInputs& in) {
         in.Licence = TLicenceType::Rent;
         in.ModBatch = true;
       },
       423}, // 159 x 1.4 + 200 = 422.6 in 32 bits, rounded per seat
      {"rent with batch processing",
       [](TPriceInputs& in) {
         in.Licence = TLicenceType::Rent;
         in.ModBatchProc = true;
       },
       256}, // 130.35 x 1.2 + 100 = 256.42
      {"warranty 2 years on 2 seats",
       [](TPriceInputs& in) {
         // A year of warranty is 20% of the undiscounted seat price: 2 x 0.2 x 780 = 312 for each
         // seat. The 10% volume discount on the second seat does not lower it.
         in.Upgrades = true;
         in.UpgradeYears = 2;
         in.Seats = 2;
       },
       780 + 702 + 2 * 312},
      {"10% discount", [](TPriceInputs& in) { in.DiscPercent = 10; }, 702},
      {"$100 discount once",
       [](TPriceInputs& in) {
         // Two seats show that the amount comes off the sum: 1482 - 100 = 1382, where a deduction
         // per seat would give 1282.
         in.DiscAmount = 100;
         in.Seats = 2;
       },
       780 + 702 - 100},
      {"Ferrand bundle", [](TPriceInputs& in) { in.Ferrand = true; }, 799.9L},
      {"card fee 4% after the bundle",
       [](TPriceInputs& in) {
         // The fee covers the bundle too: 799.9 x 1.04 = 831.896, while adding the bundle
         // afterwards would give 831.1.
         in.Ferrand = true;
         in.Payment = TPayment::Other;
       },
       799.9L * 1.04L},
      {"documents after the card fee",
       [](TPriceInputs& in) {
         // The documents carry no card fee: 811.2 + 15 = 826.2, against 826.8 if they were added
         // first.
         in.AdditionalDocs = true;
         in.Payment = TPayment::Other;
       },
       780 * 1.04L + 15},
      {"customer's bank fee",
       [](TPriceInputs& in) {
         in.BankFee = true;
         in.WireFee = 25;
       },
       805},
      {"bank fee ignored for card payment",
       [](TPriceInputs& in) {
         // The default WireFee of 15 stays in the inputs, yet it must not show up in the total.
         in.BankFee = true;
         in.Payment = TPayment::Other;
       },
       780 * 1.04L},
      {"beautified", [](TPriceInputs& in) { in.Beautify = true; }, 779.9L},
  };
  for (const Case& c : cases) {
    // A fresh set of inputs per case keeps one change from leaking into the next.
    TPriceInputs in = Plain();
    c.change(in);
    EXPECT_NEAR(Compute(in).T, c.total, 1e-9L) << c.what;
  }
}

TEST(PriceComputation, QuoteLinesOfTheOptions) {
  TPriceInputs in = Plain();
  in.Licence = TLicenceType::Site;
  // A site licence resets this to one seat, so the 7 must affect neither the quantity line nor the
  // total.
  in.Seats = 7;
  // The percentage comes off before the fixed amount: 9984 becomes 9484.8, then 9434.8, and the 4%
  // fee makes it 9812.192. The other order would leave 9437.3 before the fee.
  in.DiscPercent = 5;
  in.DiscAmount = 50;
  in.DiscReason = "Loyal customer";
  in.Payment = TPayment::Other;
  in.California = true;
  in.Upgrades = true;
  in.UpgradeYears = 3;
  const TPriceResult r = Compute(in);
  const std::string& q = r.QuoteText;
  EXPECT_NE(q.find("License type: Site\r\nUser type: Business\r\nPrice: $6240\r\n"
                   "Quantity: unlimited no. of licenses per site\r\n"),
            std::string::npos)
      << q;
  EXPECT_NE(q.find("  Loyal customer $50\r\n  Loyal customer: 5%\r\n\r\n"
                   "Free upgrades warranty: 3 year(s) \r\n"
                   "Credit card processor fee: 4% (pay via WireTransfer to avoid this fee)\r\n"
                   "VAT: 0%"),
            std::string::npos)
      << q;
  // A site licence lists no prices for single seats.
  EXPECT_EQ(q.find("Price for"), std::string::npos);
  EXPECT_TRUE(r.CaliforniaTax);
  // The suffix is 17 characters long, so the comparison ignores the amount in front of it.
  EXPECT_EQ(r.TotalLabel.substr(r.TotalLabel.size() - 17), " + California tax");
  const auto tax = std::find_if(r.Lines.begin(), r.Lines.end(), [](const TQuoteLine& l) {
    return l.text.rfind("Additional tax (approx. 8%)", 0) == 0;
  });
  // The search must have succeeded before the iterator is read; the two entries ahead of the tax
  // line have to be empty.
  ASSERT_NE(tax, r.Lines.end());
  EXPECT_EQ(tax->kind, TLineKind::Info);
  EXPECT_EQ((tax - 1)->text, "");
  EXPECT_EQ((tax - 2)->text, "");
  // Seat count 1 and warranty for that one seat: 6240 + 3 x 0.2 x 6240, less 5%, less 50, + 4%.
  EXPECT_NEAR(r.T, ((6240 + 3744) * 0.95L - 50) * 1.04L, 1e-9L);
}

TEST(PriceComputation, CouplingRules) {
  // The default licence is rent, which is why the warranty and the console set below must be
  // switched off again.
  TPriceInputs in;
  in.ModMutations = true;
  in.ModBatch = true;
  in.ModSeqAsm = false;
  in.ModCmdLine = true;
  in.Upgrades = true;
  in.Payment = TPayment::Other;
  in.Currency = TCurrency::Euro;
  in.DiscAmount = 10;
  // The rules answer in two ways, by changing in and by returning control states, and both are
  // checked. Mutations switch on the base caller, the standard module comes back, and the payment
  // other than wire forces US dollars.
  TControlStates s = ApplyCouplingRules(in);
  EXPECT_TRUE(in.ModBaseCaller);
  EXPECT_TRUE(in.ModSeqAsm);
  EXPECT_EQ(in.Currency, TCurrency::USD);
  EXPECT_FALSE(in.Upgrades); // rent
  EXPECT_FALSE(in.ModCmdLine);
  EXPECT_FALSE(s.UpgradesEnabled);
  EXPECT_FALSE(s.WireControlsVisible);
  EXPECT_TRUE(s.CaliforniaEnabled);
  EXPECT_TRUE(s.HideBankWindow);
  EXPECT_TRUE(s.CustomDiscVisible);
  EXPECT_FALSE(s.WarnDiscVisible);
  EXPECT_TRUE(s.ReasonMissing);

  TPriceInputs site;
  site.Licence = TLicenceType::Site;
  site.Seats = 12;
  site.DiscPercent = 1;
  site.DiscAmount = 1;
  // One character is enough to count as a reason. With both discounts given, the warning must
  // appear as well.
  site.DiscReason = "x";
  s = ApplyCouplingRules(site);
  EXPECT_EQ(site.Seats, 1);
  EXPECT_FALSE(s.QuantityEnabled);
  EXPECT_TRUE(s.UpgradesEnabled);
  EXPECT_TRUE(s.WarnDiscVisible);
  EXPECT_FALSE(s.ReasonMissing);
  // Payment is still by wire here, and the California option is enabled in the first case, where
  // it is not.
  EXPECT_FALSE(s.CaliforniaEnabled);
}

TEST(PriceComputation, TotalBelowFortyWithTheStandardModuleRaises) {
  TPriceInputs in;
  // The full discount removes the 68 for the seat, leaving at most 19.9 + 15 = 34.9 for bundle and
  // documents, which is below forty.
  in.DiscPercent = 100;
  in.DiscReason = "test";
  EXPECT_EQ(MessageOf([&] { Compute(in); }), "Cannot compute price. Please email us!");
  EXPECT_THROW(Compute(in), EPriceError);
  // The same low total is accepted once the standard module is off, because the minimum is tied to
  // that module.
  in.ModSeqAsm = false;
  EXPECT_NO_THROW(Compute(in));
}

TEST(PriceComputation, EuroTotalAndMissingRate) {
  TPriceInputs in;
  in.Currency = TCurrency::Euro;
  // The conversion starts from the total before beautifying: 94.668 becomes 94.9. Converting the
  // beautified 104.9 would give 96.508 and end at 99.9.
  TPriceResult r = Compute(in, 0.92L);
  EXPECT_TRUE(r.InEuro);
  EXPECT_NEAR(r.Euro, 94.9L, 1e-9L); // 102.9 x 0.92 = 94.668
  EXPECT_EQ(r.Lines[r.Lines.size() - 5].text, "TOTAL: \u20AC94.9");
  // The label keeps the dollar total even when the quote shows euro.
  EXPECT_EQ(r.TotalLabel, "Total: $104.9");
  EXPECT_FALSE(r.NotOnlineVisible);

  // A rate of 0 means unknown, so the quote falls back to dollars and the notice is raised
  // instead.
  r = Compute(in, 0);
  EXPECT_FALSE(r.InEuro);
  EXPECT_EQ(r.Lines[r.Lines.size() - 5].text, "TOTAL: $104.9");
  EXPECT_TRUE(r.NotOnlineVisible);
}

TEST(PriceComputation, MinimumOrderForWireTransfer) {
  TPriceInputs in;
  in.Ferrand = false;
  in.AdditionalDocs = false; // 68, beautified 69.9
  EXPECT_TRUE(Compute(in).MinOrderVisible);
  // With the card fee the total is 70.72, beautified 74.9, still under 100; the flag stays off
  // because the minimum concerns wire transfer.
  in.Payment = TPayment::Other;
  EXPECT_FALSE(Compute(in).MinOrderVisible);
}

TEST(PriceComputation, QuoteNumberAndModuleCode) {
  EXPECT_EQ(QuoteNumber(2026, 12, 17, 21, "5.21.0"), "XR2076-5.21.0");
  // ModuleCode is called without the coupling rules, so it sees the flags exactly as set, even
  // mutations without the standard module.
  TPriceInputs in;
  in.ModBatch = in.ModMutations = in.ModBaseCaller = in.ModBatchProc = in.ModCmdLine = true;
  // All six modules add up to 1 + 2 + 4 + 8 + 16 + 32 = 63; dropping 1 and 32 below leaves 30.
  EXPECT_EQ(ModuleCode(in), 63);
  in.ModSeqAsm = false;
  in.ModCmdLine = false;
  EXPECT_EQ(ModuleCode(in), 30);
}
