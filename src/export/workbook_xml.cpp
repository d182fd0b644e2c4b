#include "workbook_xml.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zt {
namespace {

// The one declaration the writer puts at the start of each of its parts.
constexpr std::string_view kDeclaration =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.';
}

bool AllBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), IsBlank);
}

// A number as the file format writes it, with a dot decimal and never a comma: digits,
// an optional fraction, an optional exponent.
bool IsNumberText(std::string_view text) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i > from;
    };
    const auto sign = [&] {
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    };
    sign();
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        (void)digits();
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        sign();
        if (!digits()) return false;
    }
    return i == text.size();
}

// The attributes the writer fills with doubles: column widths, row heights, margins,
// font sizes.
bool HoldsNumber(std::string_view attribute) {
    static constexpr std::array<std::string_view, 10> kNumbers{
        "width", "ht", "left", "right", "top", "bottom", "header", "footer", "defaultRowHeight",
        "sz"};
    // Most attributes of a sheet are a cell's "r", "s" and "t".
    return attribute.size() > 1 &&
           std::find(kNumbers.begin(), kNumbers.end(), attribute) != kNumbers.end();
}

// What may stand in XML text: tab, line feed, carriage return, U+0020..U+D7FF,
// U+E000..U+FFFD, U+10000..U+10FFFF.
bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Well-formed UTF-8 of characters XML allows (no overlong forms, no surrogates).
bool ValidChars(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && !IsBlank(static_cast<char>(lead))) return false;
            ++i;
            continue;
        }
        const size_t length = lead < 0xC2   ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                              : lead < 0xF5 ? 4
                                            : 0;
        if (length == 0 || i + length > s.size()) return false;
        uint32_t c = lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3Fu);
        }
        const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < least || !IsXmlChar(c)) return false;
        i += length;
    }
    return true;
}

// The number of a character reference ("#65", "#x41"), or 0 when it is none.
uint32_t CharacterReference(std::string_view name) {
    if (name.size() < 2 || name[0] != '#') return 0;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return 0;
    uint32_t c = 0;
    for (const char d : digits) {
        uint32_t v = 0;
        if (IsDigit(d)) {
            v = static_cast<uint32_t>(d - '0');
        } else if (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F'))) {
            v = static_cast<uint32_t>((d | 0x20) - 'a' + 10);
        } else {
            return 0;
        }
        c = c * (hex ? 16 : 10) + v;
    }
    return c;
}

// Each "&" starts a reference to one of the five predefined entities or a character
// XML allows; no undeclared entity, no "<".
bool ReferencesValid(std::string_view s) {
    static constexpr std::array<std::string_view, 5> kEntities{"amp", "lt", "gt", "quot", "apos"};
    for (size_t at = s.find('&'); at != std::string_view::npos; at = s.find('&', at + 1)) {
        const size_t end = s.find(';', at);
        if (end == std::string_view::npos) return false;
        const std::string_view name = s.substr(at + 1, end - at - 1);
        if (std::find(kEntities.begin(), kEntities.end(), name) == kEntities.end() &&
            !IsXmlChar(CharacterReference(name)))
            return false;
    }
    return true;
}

bool TextValid(std::string_view s) {
    return s.find("]]>") == std::string_view::npos && ReferencesValid(s) && ValidChars(s);
}

bool AttributeValueValid(std::string_view s) {
    return s.find('<') == std::string_view::npos && ReferencesValid(s) && ValidChars(s);
}

// Where text that goes on past the buffer may be taken up to: before a reference, a
// character or a "]]>" that the buffer cuts off.
size_t SafeTextEnd(std::string_view s, size_t from) {
    size_t end = s.size();
    const size_t amp = s.rfind('&');
    if (amp != std::string_view::npos && amp >= from && s.find(';', amp) == std::string_view::npos)
        end = amp;
    for (size_t back = 1; back <= 3 && end >= from + back; ++back) {
        const auto c = static_cast<unsigned char>(s[end - back]);
        if ((c & 0xC0) == 0x80) continue;
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (back < length) end -= back;
        break;
    }
    while (end > from && s[end - 1] == ']')
        --end;
    return end;
}

std::string_view Prefix(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view LocalName(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

void XmlPartCheck::Add(std::string_view piece) {
    if (broken_) return;
    size_t consumed = 0;
    if (pending_.empty()) {
        consumed = Scan(piece);
        pending_.assign(piece.substr(consumed));
    } else {
        pending_.append(piece);
        consumed = Scan(pending_);
        pending_.erase(0, consumed);
    }
    offset_ += consumed;
}

// Takes every whole construct of `s`; the bytes taken.
size_t XmlPartCheck::Scan(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t at = i;
        Step step = Step::Bad;
        if (s[i] != '<') {
            step = Text(s, i);
        } else if (s.size() - i < 2) {
            step = Step::More;
        } else if (s[i + 1] == '/') {
            step = EndTag(s, i);
        } else if (s[i + 1] == '?') {
            step = Declaration(s, i);
        } else if (s[i + 1] != '!') {
            step = StartTag(s, i);
        }
        if (step == Step::Bad) broken_ = true;
        if (step != Step::Done) return step == Step::More ? at : i;
    }
    return i;
}

XmlPartCheck::Step XmlPartCheck::Text(std::string_view s, size_t& i) {
    size_t end = s.find('<', i);
    if (end == std::string_view::npos) end = SafeTextEnd(s, i);
    if (end == i) return Step::More;
    const std::string_view run = s.substr(i, end - i);
    if (openStarts_.empty() ? !AllBlank(run) : !TextValid(run)) return Step::Bad;
    if (inNumber_) value_.append(run);
    i = end;
    return Step::Done;
}

XmlPartCheck::Step XmlPartCheck::Declaration(std::string_view s, size_t& i) {
    if (offset_ + i != 0) return Step::Bad;
    const std::string_view seen = s.substr(i, kDeclaration.size());
    if (!kDeclaration.starts_with(seen)) return Step::Bad;
    if (seen.size() < kDeclaration.size()) return Step::More;
    i += kDeclaration.size();
    return Step::Done;
}

namespace {

// A name from `p`: ASCII name characters with at most one colon inside.
enum class NameRead { Done, More, Bad };
NameRead ReadName(std::string_view s, size_t& p, std::string_view& name) {
    const size_t from = p;
    if (p == s.size()) return NameRead::More;
    if (!IsNameStart(s[p])) return NameRead::Bad;
    while (p < s.size() && IsNameChar(s[p]))
        ++p;
    if (p == s.size()) return NameRead::More;
    name = s.substr(from, p - from);
    const size_t colon = name.find(':');
    if (colon == 0 || colon + 1 == name.size() ||
        (colon != std::string_view::npos && name.find(':', colon + 1) != std::string_view::npos))
        return NameRead::Bad;
    return NameRead::Done;
}

void SkipBlanks(std::string_view s, size_t& p) {
    while (p < s.size() && IsBlank(s[p]))
        ++p;
}

}  // namespace

XmlPartCheck::Step XmlPartCheck::StartTag(std::string_view s, size_t& i) {
    if (rootClosed_) return Step::Bad;  // a second root
    const auto step = [](NameRead r) { return r == NameRead::More ? Step::More : Step::Bad; };
    size_t p = i + 1;
    std::string_view name;
    if (const NameRead r = ReadName(s, p, name); r != NameRead::Done) return step(r);
    attributes_.clear();
    for (;;) {
        const size_t blanks = p;
        SkipBlanks(s, p);
        if (p == s.size()) return Step::More;
        if (s[p] == '>' || s[p] == '/') break;
        if (p == blanks) return Step::Bad;
        Attribute a;
        if (const NameRead r = ReadName(s, p, a.name); r != NameRead::Done) return step(r);
        a.prefix = Prefix(a.name);
        a.local = LocalName(a.name);
        a.declaration = a.name == "xmlns" || a.prefix == "xmlns";
        SkipBlanks(s, p);
        if (p == s.size()) return Step::More;
        if (s[p++] != '=') return Step::Bad;
        SkipBlanks(s, p);
        if (p == s.size()) return Step::More;
        const char quote = s[p];
        if (quote != '"' && quote != '\'') return Step::Bad;
        const size_t close = s.find(quote, p + 1);
        if (close == std::string_view::npos) return Step::More;
        a.value = s.substr(p + 1, close - p - 1);
        if (!AttributeValueValid(a.value)) return Step::Bad;
        attributes_.push_back(a);
        p = close + 1;
    }
    const bool empty = s[p] == '/';
    if (empty && p + 1 == s.size()) return Step::More;
    if (empty && s[p + 1] != '>') return Step::Bad;
    if (!OpenElement(name, empty)) return Step::Bad;
    i = p + (empty ? 2 : 1);
    return Step::Done;
}

XmlPartCheck::Step XmlPartCheck::EndTag(std::string_view s, size_t& i) {
    size_t p = i + 2;
    std::string_view name;
    if (const NameRead r = ReadName(s, p, name); r != NameRead::Done)
        return r == NameRead::More ? Step::More : Step::Bad;
    SkipBlanks(s, p);
    if (p == s.size()) return Step::More;
    if (s[p] != '>' || !CloseElement(name)) return Step::Bad;
    i = p + 1;
    return Step::Done;
}

bool XmlPartCheck::OpenElement(std::string_view name, bool empty) {
    for (const Attribute& a : attributes_)
        if (a.declaration && !Declare(a)) return false;
    std::string_view uri;
    if (!Prefix(name).empty() && !Declared(Prefix(name), uri)) return false;
    if (!AttributesValid() || !NumbersValid(LocalName(name))) return false;
    openStarts_.push_back(open_.size());
    open_.append(name);
    open_ += '>';
    return !empty || CloseElement(name);
}

bool XmlPartCheck::CloseElement(std::string_view name) {
    if (openStarts_.empty()) return false;
    const size_t start = openStarts_.back();
    if (std::string_view(open_).substr(start, open_.size() - start - 1) != name) return false;
    if (inNumber_ && !IsNumberText(value_)) return false;
    inNumber_ = false;
    open_.resize(start);
    openStarts_.pop_back();
    while (!namespaces_.empty() && namespaces_.back().depth > openStarts_.size())
        namespaces_.pop_back();
    if (openStarts_.empty()) rootClosed_ = true;
    return true;
}

// A namespace declared by the start tag being read. The writer's URIs are plain text:
// one with a reference, or a prefix bound to nothing, is refused.
bool XmlPartCheck::Declare(const Attribute& a) {
    if (a.value.find('&') != std::string_view::npos) return false;
    // The reserved namespaces are bound to their own prefixes alone.
    if (a.value == kXmlNamespace || a.value == kXmlnsNamespace) return false;
    if (a.prefix.empty()) return true;  // a default namespace: no prefix to check
    const std::string_view prefix = a.local;
    if (prefix == "xml" || prefix == "xmlns" || a.value.empty()) return false;
    namespaces_.push_back({std::string(prefix), std::string(a.value), openStarts_.size() + 1});
    return true;
}

bool XmlPartCheck::Declared(std::string_view prefix, std::string_view& uri) const {
    if (prefix == "xml") {
        uri = kXmlNamespace;
        return true;
    }
    for (auto n = namespaces_.rbegin(); n != namespaces_.rend(); ++n)
        if (n->prefix == prefix) {
            uri = n->uri;
            return true;
        }
    return false;
}

// No attribute twice, by its name as written or by its namespace and local name; every
// prefix declared.
bool XmlPartCheck::AttributesValid() const {
    for (size_t k = 0; k < attributes_.size(); ++k) {
        const Attribute& a = attributes_[k];
        std::string_view uri;
        if (!a.declaration && !a.prefix.empty() && !Declared(a.prefix, uri)) return false;
        for (size_t j = 0; j < k; ++j) {
            const Attribute& b = attributes_[j];
            if (a.name == b.name) return false;
            // An attribute without a prefix has no namespace; one with a prefix has one.
            if (a.declaration || b.declaration || a.prefix.empty() || b.prefix.empty() ||
                a.local != b.local)
                continue;
            std::string_view other;
            (void)Declared(b.prefix, other);
            if (uri == other) return false;
        }
    }
    return true;
}

// The numbers of the element being opened: those of its attributes that hold doubles,
// and whether it is (or is the value of) a cell that holds a number.
bool XmlPartCheck::NumbersValid(std::string_view element) {
    std::string_view type;
    for (const Attribute& a : attributes_) {
        if (a.declaration) continue;
        if (HoldsNumber(a.local) && !IsNumberText(a.value)) return false;
        if (a.name == "t") type = a.value;
    }
    if (element == "c") {
        if (type.find('&') != std::string_view::npos) return false;
        numberCell_ = type.empty() || type == "n";
    }
    inNumber_ = numberCell_ && element == "v";
    value_.clear();  // keeps its room for the next value
    return true;
}

}  // namespace zt
