// The conversions of typed texts and the grid layout rule.

#include "ui/params/cell_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/common/colour_value.h"
#include "ui/params/grid_layout.h"

namespace zt {
namespace {

// One followed by 40 zeros is 1e40, a finite double but above the float limit of about 3.4e38. The
// 400 nines overflow the double as well, and the result must still be one that FitsFloat refuses.
TEST(LeadingValue, DigitStringsBeyondTheFloatRangeAreRefusable) {
    const QString huge = QStringLiteral("1") + QString(40, u'0');
    EXPECT_FALSE(FitsFloat(LeadingValue(huge)));
    EXPECT_FALSE(FitsFloat(LeadingValue(QString(400, u'9'))));  // beyond a double too
    EXPECT_TRUE(FitsFloat(LeadingValue(QStringLiteral("99999999"))));
    EXPECT_TRUE(FitsFloat(-3.0e38));
}

// 1.05 has no exact float, so writing it with a double's digits would show a long tail instead of
// 1.05.
TEST(GeneralText, WritesTheShortestTextOfTheFloat) {
    EXPECT_EQ(GeneralText(1.0f), QStringLiteral("1"));
    EXPECT_EQ(GeneralText(1.05f), QStringLiteral("1.05"));
    EXPECT_EQ(GeneralText(0.28f), QStringLiteral("0.28"));
    EXPECT_EQ(GeneralText(1e-5f), QStringLiteral("1E-05"));
}

// Red sits in the lowest byte: (1, 2, 3) gives 1 + 512 + 196608 = 197121.
TEST(AlarmColour, ValuesAreRedPlus256GreenPlus65536Blue) {
    EXPECT_EQ(ValueOfColor(ColorOfValue(255)), 255u);
    EXPECT_EQ(ColorOfValue(255), QColor(255, 0, 0));
    EXPECT_EQ(ValueOfColor(QColor(0, 0, 255)), 16711680u);
    EXPECT_EQ(ValueOfColor(QColor(1, 2, 3)), 1u + 2u * 256u + 3u * 65536u);
}

// The row count is one header plus one row per box, but at least nine: 8 boxes give 9 and 9 boxes
// give 10.
TEST(GridLayoutRule, NineRowsFillTheHeightAndColumnsShareTheWidth) {
    EXPECT_EQ(DataRowHeight(kParamGridHeight), 306);
    EXPECT_EQ(HeaderRowHeight(kParamGridHeight), 302);
    EXPECT_EQ(ColumnWidth(kParamGridWidth, 10, 9, 300), 843);
    EXPECT_EQ(ColumnWidth(kParamGridWidth, 10, 13, 300), 822);  // remainder dropped
    EXPECT_EQ(ColumnWidth(kParamGridWidth, 6, 9, 400), 1405);
    EXPECT_EQ(BoxRowCount(0), 9);
    EXPECT_EQ(BoxRowCount(8), 9);
    EXPECT_EQ(BoxRowCount(9), 10);
    EXPECT_EQ(BoxRowCount(16), 17);
}

}  // namespace
}  // namespace zt
