/*
 * Pins which texts count as numbers and what they convert to. IsInteger and IsNumber only judge a
 * text, numberValue also gives its value, and StrToFloatAnySep and HexToInt throw ConversionError
 * with a message quoting the text.
 */
#include "common/text/number_text.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"

#include <gtest/gtest.h>

using namespace text;

TEST(IsInteger, GrammarTable)
{
    // Decimals must fit a signed 32-bit integer, while hexadecimals may fill all 32 bits:
    // "$FFFFFFFF" passes and "$100000000" does not. A leading zero does not mean octal, so "090"
    // is valid.
    struct Case
    {
        const char* text;
        bool integer;
    } cases[] = {
        {"12", true},          {" 12", true},         {"12 ", false},        {"", false},
        {"-", false},          {"+", false},          {"-7", true},          {"+7", true},
        {"$1F", true},         {"x1f", true},         {"0X1F", true},        {"$", false},
        {"-$1F", false},       {"$FFFFFFFF", true},   {"$100000000", false}, {"2147483647", true},
        {"2147483648", false}, {"-2147483648", true}, {"1.0", false},        {"090", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInteger(c.text), c.integer) << "'" << c.text << "'";
}

TEST(IsNumber, GrammarTableAndValues)
{
    // A missing mantissa counts as zero, but an exponent mark needs digits after it: "E5" is 0 and
    // "e" is refused. Overflow is refused, whereas underflow gives 0.
    struct Case
    {
        const char* text;
        std::optional<long double> value;
    } cases[] = {
        {"4530.0", 4530.0L},
        {" 1.5", 1.5L},
        {"-2", -2.0L},
        {"+.5", 0.5L},
        {"1e3", 1000.0L},
        {"1E-2", 0.01L},
        {".", 0.0L},
        {"E5", 0.0L},
        {"-e2", -0.0L},
        {"5.", 5.0L},
        {"1e5000", std::nullopt},
        {"1e-5000", 0.0L},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5 ", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"e", std::nullopt},
        {"N45", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumber(c.text), c.value.has_value()) << "'" << c.text << "'";
        // Comparing with == treats -0.0 and 0.0 as equal, so the sign of "-e2" is not checked.
        EXPECT_EQ(numberValue(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(StrToFloatAnySep, TakesTheCommaWhenThereIsOne)
{
    EXPECT_EQ(StrToFloatAnySep("1,5"), 1.5L);
    EXPECT_EQ(StrToFloatAnySep(" 0.78 "), 0.78L);
    EXPECT_EQ(StrToFloatAnySep("-2,5E2"), -250.0L);
    // Once a comma is present it is the decimal separator, and a point beside it makes the text
    // invalid.
    for (const char* bad : {"", "1.000,5", "1,5.0", "abc", ","}) {
        try {
            StrToFloatAnySep(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + bad + "' is not a valid floating point value");
        }
    }
}

TEST(HexToInt, PrefixesADollarAndNamesWhatItConverted)
{
    EXPECT_EQ(HexToInt("F080"), 61568);
    EXPECT_EQ(HexToInt("$F080"), 61568);
    // All 32 bits set reads as the signed value -1.
    EXPECT_EQ(HexToInt("FFFFFFFF"), -1);
    // The message quotes the text after the dollar was put in front, hence '$G1'. An empty text
    // stays empty, and a dollar already there is not doubled.
    struct Bad
    {
        const char* text;
        const char* message;
    } bad[] = {
        {"", "'' is not a valid integer value"},
        {"G1", "'$G1' is not a valid integer value"},
        {"$", "'$' is not a valid integer value"},
    };
    for (const auto& b : bad) {
        try {
            HexToInt(b.text);
            ADD_FAILURE() << "accepted '" << b.text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), b.message);
        }
    }
}
