#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace q7 {
namespace {

struct FormatCase {
  double value;
  const char* pattern;
  const char* expected;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, FormatsAsThePatternSays) {
  const auto& c = GetParam();
  EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected)
      << "value " << c.value << " pattern \"" << c.pattern << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatNumberTest,
    ::testing::Values(
        // Whole numbers and the defaults of the entry boxes.
        FormatCase{35, "##0", "35"}, FormatCase{0, "##0", "0"}, FormatCase{35.7, "##0", "36"},
        FormatCase{0, "#####0.0", "0.0"}, FormatCase{10, "##0.000", "10.000"},
        FormatCase{30, "##0.0", "30.0"},
        // Integer digits beyond the pattern are shown.
        FormatCase{12345.6, "##0.0", "12345.6"}, FormatCase{37308.8, "#0", "37309"},
        // Leading zeros where the pattern has "0".
        FormatCase{21, "00", "21"}, FormatCase{5, "00", "05"},
        FormatCase{44.206, "000.0000 ", "044.2060 "}, FormatCase{257.170138889, "000.00000000", "257.17013889"},
        FormatCase{7080128.4, "0000000 ", "7080128 "}, FormatCase{2.689191663, "00.00000000", "02.68919166"},
        FormatCase{0.332, "#0.000", "0.332"},
        // Literal characters around the number are copied.
        FormatCase{0, "(#0.000)", "(0.000)"},
        // Negatives get a leading minus, also when they round to zero; minus
        // zero itself is not negative.
        FormatCase{-35.5, "##0.0", "-35.5"}, FormatCase{-0.0004, "0.000", "-0.000"},
        FormatCase{-0.04, "0.0", "-0.0"}, FormatCase{-0.0, "0.0", "0.0"},
        FormatCase{-0.5, "0", "-1"},
        // Halves round away from zero as the decimal value reads.
        FormatCase{0.125, "0.00", "0.13"}, FormatCase{2.675, "0.00", "2.68"},
        FormatCase{1.005, "0.00", "1.01"}, FormatCase{-2.5, "0", "-3"},
        FormatCase{9.9996, "0.000", "10.000"}, FormatCase{999.95, "##0.0", "1000.0"},
        // "#" alone shows nothing for zero; "#" decimals drop trailing zeros.
        FormatCase{0, "#", ""}, FormatCase{0.5, "#.00", ".50"}, FormatCase{1.5, "0.##", "1.5"},
        FormatCase{2, "0.0#", "2.0"},
        // Tiny and huge magnitudes.
        FormatCase{1e-12, "0.000", "0.000"}, FormatCase{1e20, "0", "100000000000000000000"},
        // No box ever shows NaN or Infinity.
        FormatCase{NAN, "0.00000", ""}, FormatCase{HUGE_VAL, "#####0.0", ""},
        FormatCase{-HUGE_VAL, "(#0.000)", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FormatUnsignedZero, AValueThatRoundsToNothingHasNoSign) {
  // The readouts' form: the pattern's rounding, no sign on zero.
  EXPECT_EQ(formatUnsignedZero(-0.004, "##0.00"), "0.00");
  EXPECT_EQ(formatUnsignedZero(-0.005, "##0.00"), "-0.01");
  EXPECT_EQ(formatUnsignedZero(-4.9974, "##0.00"), "-5.00");
  EXPECT_EQ(formatUnsignedZero(-0.04, "######0.0"), "0.0");
  EXPECT_EQ(formatUnsignedZero(-10.04, "######0.0"), "-10.0");
  EXPECT_EQ(formatUnsignedZero(NAN, "0.0"), "");
}

TEST(PlainNumber, IsTheShortestDecimalForm) {
  EXPECT_EQ(plainNumber(12), "12");
  EXPECT_EQ(plainNumber(0.5), "0.5");
  EXPECT_EQ(plainNumber(-3.25), "-3.25");
  EXPECT_EQ(plainNumber(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(plainNumber(-0.0), "0");
}

struct NumericCase {
  const char* text;
  bool numeric;
  double leading;  // leadingNumber of the text
};

class NumericTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericTest, TestsAndReads) {
  const auto& c = GetParam();
  EXPECT_EQ(isNumeric(c.text), c.numeric) << '"' << c.text << '"';
  EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.leading) << '"' << c.text << '"';
}

// What passes the numeric test, and what the leading-number reading gives.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumericTest,
    ::testing::Values(
        NumericCase{"35", true, 35}, NumericCase{"-35", true, -35}, NumericCase{"+35", true, 35},
        NumericCase{"35.5", true, 35.5}, NumericCase{"35.", true, 35}, NumericCase{".5", true, 0.5},
        NumericCase{"-0", true, -0.0}, NumericCase{"  12.5  ", true, 12.5},
        NumericCase{"1e3", true, 1000}, NumericCase{"1.5E-2", true, 0.015}, NumericCase{"2e+1", true, 20},
        NumericCase{"４２１６４", true, 42164}, NumericCase{"－１．５", true, -1.5},
        NumericCase{"\xE3\x80\x80" "7", true, 7},
        // One spreadsheet cell copied: its line end or tab comes along.
        NumericCase{"7.8\n", true, 7.8}, NumericCase{"7.8\r\n", true, 7.8}, NumericCase{"7.8\t", true, 7.8},
        NumericCase{" 7.8 ", true, 7.8}, NumericCase{"\r\n", false, 0}, NumericCase{"7\n8", false, 7},
        // What a Japanese input method types in kana mode for minus and point.
        NumericCase{"ー１２", true, -12}, NumericCase{"−3.5", true, -3.5}, NumericCase{"１。５", true, 1.5},
        NumericCase{"ｰ2｡25", true, -2.25}, NumericCase{"ー", false, 0}, NumericCase{"。", false, 0},
        // The form of a number with no value a double can hold.
        NumericCase{"1e999", false, HUGE_VAL}, NumericCase{"-1e400", false, -HUGE_VAL},
        NumericCase{"1e-999", true, 0}, NumericCase{"１ｅ９９９", false, HUGE_VAL},
        NumericCase{"", false, 0}, NumericCase{"   ", false, 0}, NumericCase{"-", false, 0},
        NumericCase{".", false, 0}, NumericCase{"abc", false, 0}, NumericCase{"1,000", false, 1},
        NumericCase{"35.7km", false, 35.7}, NumericCase{"1e", false, 1}, NumericCase{"1e+", false, 1},
        NumericCase{"1 2", false, 1}, NumericCase{"--1", false, 0}, NumericCase{"0x10", false, 0},
        NumericCase{"inf", false, 0}, NumericCase{"nan", false, 0}, NumericCase{"1.2.3", false, 1.2}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ShorterNumberTexts, FarValuesInAUnitABoxCanHold) {
  // 232360375.4 = 2.323603754 億 (10⁸); 1234567.8 = 123.45678 万 (10⁴);
  // 99999999.9 = 9999.99999 万 rounds to 10000万 at every precision shown,
  // so it is said in 億.
  struct Case {
    const char* text;
    std::vector<std::string> forms;
  };
  const Case cases[] = {
      {"232360375.4", {"2.324億", "2.32億", "2.3億", "2億", "2.32e8", "2e8"}},
      {"1234567.8", {"123.457万", "123.46万", "123.5万", "123万", "1.23e6", "1e6"}},
      {"-45000.0", {"-4.500万", "-4.50万", "-4.5万", "-5万", "-4.50e4", "-5e4"}},
      {"3.5e12", {"3.500兆", "3.50兆", "3.5兆", "4兆", "3.50e12", "4e12"}},
      {"99999999.9", {"1.000億", "1.00億", "1.0億", "1億", "1.00e8", "1e8"}},
      {"9999.9", {}},  // fits as it is: nothing shorter is offered
      {"abc", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(shorterNumberTexts(c.text), c.forms) << c.text;
}

TEST(LeadingNumber, SaturatesOutOfRangeExponents) {
  EXPECT_TRUE(std::isinf(leadingNumber("1e999")));
  EXPECT_EQ(leadingNumber("1e-999"), 0.0);
}

}  // namespace
}  // namespace q7

namespace q7 {
namespace {

TEST(NumberTextHint, SaysWhatTheBoxTakes) {
  const std::string point = "小数点は「.」で入力します。";
  const std::string unit = "単位（km、km/s、° など）は付けずに数だけを入力します。";
  const struct {
    const char* text;
    std::string hint;
  } cases[] = {
      {"7,8", point},      {"７，８", point},   {"7、8", point},     {"7.8km/s", unit},
      {"７.８ km/s", unit}, {"９０°", unit},     {"300km", unit},     {"7.8", ""},
      {"7.8\r\n", ""},     {"abc", ""},        {"", ""},            {"1,000,000", ""},
      {"1.2.3", ""},       {"7 8", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(numberTextHint(c.text), c.hint) << '"' << c.text << '"';
}

TEST(WithoutPastedEnds, DropsTabsAndLineEndsAtTheEndsOnly) {
  EXPECT_EQ(withoutPastedEnds("7.8\r\n"), "7.8");
  EXPECT_EQ(withoutPastedEnds("\t7.8\t"), "7.8");
  EXPECT_EQ(withoutPastedEnds(" 7.8 "), " 7.8 ");
  EXPECT_EQ(withoutPastedEnds("7\t8"), "7\t8");
}

}  // namespace
}  // namespace q7
