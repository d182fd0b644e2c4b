/*
 * Turns the typed texts into a plan whose numbers are at least 1, with text that holds no number
 * read as 0 and then raised.
 */
#include "timed_plan.h"

#include <algorithm>

namespace zt {
namespace {

constexpr int64_t kNumberCap = 1'000'000'000'000;

}  // namespace

int64_t TypedNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    // The cap is applied after each digit, so value * 10 stays near ten trillion and cannot
    // overflow, however long the text is.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - '0'), kNumberCap);
    return negative ? -value : value;
}

int64_t IntervalSeconds(const QString& text, int unitIndex) {
    int64_t value = TypedNumber(text);
    if (value <= 0) value = 1;
    if (unitIndex == 1) return value * 60;
    if (unitIndex == 2) return value * 3600;
    return value;
}

TimedPlan ParseTimedTexts(const TimedTexts& texts) {
    TimedPlan plan;
    plan.description = texts.description.trimmed();
    plan.intervalSeconds = IntervalSeconds(texts.interval, texts.unitIndex);
    plan.average = TypedNumber(texts.average);
    plan.showAverage = plan.average <= 1;
    plan.average = std::max<int64_t>(plan.average, 1);
    plan.count = TypedNumber(texts.count);
    // Tested before the clamp below: "0" sets the flag and then counts as 1, while "1" leaves it
    // clear.
    plan.showCount = plan.count <= 0;
    plan.count = std::max<int64_t>(plan.count, 1);
    return plan;
}

}  // namespace zt
