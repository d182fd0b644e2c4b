// Numbers as the operator types them: the leading number's value, and whether a text is
// a number and nothing else.

#include "compute/typed_number.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

// Text without a leading number gives 0, and blanks before the number are skipped. An exponent
// counts only when digits follow it: "2E-2x" gives 0.02, but "1e" stays 1. The letter d works as
// an exponent mark too, so "1d2" is 100. A comma or a second point ends the number.
TEST(TypedNumber, LeadingValueTakesTheLeadingNumberOfAText) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"abc", 0},        {".", 0},        {"-", 0},         {"350", 350},
        {"2.08", 2.08},   {"2.5.1", 2.5},    {" 12", 12},     {" -3", -3},      {"+7", 7},
        {"-12.5", -12.5}, {"1-2", 1},        {"3号机箱", 3},  {"16号机箱", 16}, {".5", 0.5},
        {"5.", 5},        {"1e3", 1000},     {"2E-2x", 0.02}, {"1d2", 100},     {"1e", 1},
        {"7 ", 7},        {"12.5abc", 12.5}, {"1,5", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Blanks may stand around the number but not inside it. "1e" and "12abc", which have a leading
// value, are refused here, as are a full-width digit and hexadecimal.
TEST(TypedNumber, IsNumberTextWantsTheWholeTextToBeOneNumber) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"40", true},     {" -0.5 ", true}, {"+7", true},   {".5", true},    {"5.", true},
        {"1e3", true},    {"2E-2", true},   {"", false},    {"  ", false},   {"abc", false},
        {"12abc", false}, {"1,5", false},   {"1-2", false}, {"-", false},    {".", false},
        {"1e", false},    {"３", false},    {"1 2", false}, {"0x10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumberText(QString::fromUtf8(c.text)), c.number) << c.text;
}

}  // namespace
}  // namespace zt
