#include "workbook_check.h"

#include <unzip.h>

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "parallel_runs.h"

namespace zt {
namespace {

constexpr int kChunk = 1 << 16;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A number as the file format writes it, with a dot decimal and never a comma: digits,
// an optional fraction, an optional exponent. Checked by hand: a large workbook holds
// millions of them.
bool IsNumberText(QStringView text) {
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i > from;
    };
    const auto sign = [&] {
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    };
    sign();
    if (!digits()) return false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        (void)digits();
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        sign();
        if (!digits()) return false;
    }
    return i == text.size();
}

// The attributes the writer fills with doubles: column widths, row heights, margins,
// font sizes.
bool HoldsNumber(QStringView attribute) {
    static constexpr const char16_t* kNumbers[] = {u"width",  u"ht",     u"left",
                                                   u"right",  u"top",    u"bottom",
                                                   u"header", u"footer", u"defaultRowHeight",
                                                   u"sz"};
    for (const char16_t* name : kNumbers)
        if (attribute == name) return true;
    return false;
}

// Follows an XML part as it inflates: complete when its root element has closed and
// nothing but a lack of further data has stopped the reader. The numbers in it must read
// as numbers: a writer under a comma-decimal locale gives a file that looks whole but
// that strict readers refuse.
class XmlCompleteness {
  public:
    void Add(const char* data, int n) {
        reader_.addData(QByteArray(data, n));
        while (!reader_.atEnd() && !broken_)
            Follow(reader_.readNext());
        if (reader_.error() != QXmlStreamReader::PrematureEndOfDocumentError && reader_.hasError())
            broken_ = true;
    }
    [[nodiscard]] bool Broken() const { return broken_; }
    [[nodiscard]] bool Complete() const { return rootClosed_ && !broken_; }

  private:
    void Follow(QXmlStreamReader::TokenType token) {
        switch (token) {
            case QXmlStreamReader::StartElement:
                ++depth_;
                for (const QXmlStreamAttribute& a : reader_.attributes())
                    if (HoldsNumber(a.name()) && !IsNumberText(a.value())) broken_ = true;
                if (reader_.name() == u"c") {
                    const QStringView type = reader_.attributes().value(QStringLiteral("t"));
                    numberCell_ = type.isEmpty() || type == u"n";
                }
                inNumber_ = numberCell_ && reader_.name() == u"v";
                value_.clear();
                break;
            case QXmlStreamReader::Characters:
                if (inNumber_) value_ += reader_.text();
                break;
            case QXmlStreamReader::EndElement:
                if (inNumber_ && !IsNumberText(value_)) broken_ = true;
                inNumber_ = false;
                if (--depth_ == 0) rootClosed_ = true;
                break;
            default:
                break;
        }
    }

    QXmlStreamReader reader_;
    int depth_ = 0;
    bool rootClosed_ = false;
    bool broken_ = false;
    bool numberCell_ = false;  // within a cell that holds a number
    bool inNumber_ = false;    // within that cell's value
    QString value_;
};

// Inflates the current member; true when it inflated whole, its checksum matched and,
// for an XML part, the document is complete.
bool MemberReadsBack(unzFile zip, bool xml) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    XmlCompleteness document;
    std::array<char, kChunk> buffer{};
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buffer.data(), kChunk)) > 0) {
        if (!xml) continue;
        document.Add(buffer.data(), n);
        if (document.Broken()) break;
    }
    // Closing checks the CRC of all that was inflated.
    const bool inflated = unzCloseCurrentFile(zip) == UNZ_OK && n == 0;
    return inflated && (!xml || document.Complete());
}

// The names of the workbook's members, in the order of the archive; false when the
// archive cannot be listed.
bool MemberNames(const QByteArray& path, std::vector<QByteArray>& names) {
    unzFile zip = unzOpen64(path.constData());
    if (!zip) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        std::array<char, 512> name{};
        unz_file_info64 info{};
        ok = unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr,
                                     0) == UNZ_OK;
        if (!ok) break;
        names.emplace_back(name.data());
        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

}  // namespace

bool WorkbookReadsBack(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    std::vector<QByteArray> names;
    if (!MemberNames(file, names)) return false;
    // Each sheet of a large workbook takes a second or more to inflate and parse: the
    // members are read back side by side, each reader with the archive open on its own.
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    const auto readMembers = [&] {
        unzFile zip = unzOpen64(file.constData());
        if (!zip) ok = false;
        for (size_t i = next++; ok && i < names.size(); i = next++) {
            const QByteArray& member = names[i];
            if (unzLocateFile(zip, member.constData(), 1) != UNZ_OK ||
                !MemberReadsBack(zip, member.endsWith(".xml") || member.endsWith(".rels")))
                ok = false;
        }
        if (zip) unzClose(zip);
    };
    std::vector<std::thread> readers;
    const size_t count = std::min(names.size(), static_cast<size_t>(ExportWorkerCount(0)));
    for (size_t i = 0; i < count; ++i)
        readers.emplace_back(readMembers);
    for (std::thread& r : readers)
        r.join();
    return ok;
}

}  // namespace zt
