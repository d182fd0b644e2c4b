/*
 * Reads the number at the front of a typed text. LeadingNumber decides which characters belong to
 * it and returns their span; LeadingValue converts that span, and IsNumberText checks that nothing
 * but blanks follows it. Sharing the span keeps the two agreed on what a number is.
 */
#include "typed_number.h"

#include <cstdlib>
#include <string>

namespace zt {
namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Length of the digit run starting at i.
qsizetype Digits(const QString& t, qsizetype i) {
    qsizetype n = 0;
    while (i + n < t.size() && IsDigit(t[i + n]))
        ++n;
    return n;
}

// Where the leading number of a text stands: [start, end), empty when there is none.
struct NumberSpan {
    qsizetype start = 0;
    qsizetype end = 0;
};

NumberSpan LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype whole = Digits(text, i);
    i += whole;
    qsizetype fraction = 0;
    if (i < text.size() && text[i] == u'.') {
        fraction = Digits(text, i + 1);
        i += 1 + fraction;
    }
    // A sign or a point alone is no number, while "5." and ".5" are: a digit on either side is
    // enough.
    if (whole + fraction == 0) return {start, start};
    if (i < text.size() &&
        (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype exponent = Digits(text, j);
        // An exponent without digits stays outside the span: "2e+" has the value 2, and
        // IsNumberText refuses it.
        if (exponent > 0) i = j + exponent;
    }
    return {start, i};
}

}  // namespace

double LeadingValue(const QString& text) {
    const NumberSpan span = LeadingNumber(text);
    if (span.end == span.start) return 0;
    // Only the span goes to strtod, which would otherwise also take "inf" or read "0x10" as 16.
    std::string number = text.mid(span.start, span.end - span.start).toStdString();
    for (char& c : number) {
        // strtod knows no d exponent, so "1d3" becomes "1e3".
        if (c == 'd' || c == 'D') c = 'e';
    }
    // strtod of the C locale: the decimal point is always '.'.
    return std::strtod(number.c_str(), nullptr);
}

bool IsNumberText(const QString& text) {
    const NumberSpan span = LeadingNumber(text);
    if (span.end == span.start) return false;
    for (qsizetype i = span.end; i < text.size(); ++i) {
        if (!IsBlank(text[i])) return false;
    }
    return true;
}

}  // namespace zt
