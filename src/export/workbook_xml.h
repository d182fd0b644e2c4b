#pragma once
// The check of one XML part of a written workbook, fed its bytes as they inflate. It
// reads the part as the writer writes it (UTF-8, its one XML declaration, elements,
// attributes, text and references) and refuses whatever a strict XML reader refuses in
// that; what the writer never writes (comments, CDATA, processing instructions, a
// document type, non-ASCII names, a byte-order mark) is refused too. A scan of the
// bytes: a sheet of millions of cells is read back on every export.

#include <string>
#include <string_view>
#include <vector>

namespace zt {

class XmlPartCheck {
  public:
    // The next bytes of the part.
    void Add(std::string_view piece);
    // Nothing added so far can be part of a well-formed document (or of one whose
    // numbers all read as numbers).
    [[nodiscard]] bool Broken() const { return broken_; }
    // The root element has closed, and nothing after it but blanks.
    [[nodiscard]] bool Complete() const { return !broken_ && rootClosed_ && pending_.empty(); }

  private:
    enum class Step { Done, More, Bad };
    struct Namespace {
        std::string prefix;
        std::string uri;
        size_t depth = 0;  // the element depth that declared it
    };
    struct Attribute {
        std::string_view name;
        std::string_view prefix;  // before the colon, if any
        std::string_view local;   // after it, or the whole name
        std::string_view value;
        bool declaration = false;  // "xmlns" or "xmlns:..."
    };

    size_t Scan(std::string_view s);
    Step Text(std::string_view s, size_t& i);
    Step Declaration(std::string_view s, size_t& i);
    Step StartTag(std::string_view s, size_t& i);
    Step EndTag(std::string_view s, size_t& i);
    bool OpenElement(std::string_view name, bool empty);
    bool CloseElement(std::string_view name);
    bool Declare(const Attribute& a);
    [[nodiscard]] bool Declared(std::string_view prefix, std::string_view& uri) const;
    [[nodiscard]] bool AttributesValid() const;
    [[nodiscard]] bool NumbersValid(std::string_view element);

    std::string pending_;  // the start of a construct the last piece cut off
    std::string open_;     // the open elements' names, each ended by '>'
    std::vector<size_t> openStarts_;
    std::vector<Namespace> namespaces_;
    std::vector<Attribute> attributes_;  // of the start tag being read
    std::string value_;                  // the text of a number cell's value so far
    size_t offset_ = 0;                  // bytes consumed before the current buffer
    bool rootClosed_ = false;
    bool broken_ = false;
    bool numberCell_ = false;  // within a cell that holds a number
    bool inNumber_ = false;    // within that cell's value
};

}  // namespace zt
