#include "workbook_check.h"

#include <unzip.h>

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

#include "parallel_runs.h"

namespace zt {
namespace {

// Inflated a piece at a time, small enough that neither the piece nor the reader's
// decoded text of it (twice its size) crosses malloc's threshold for a mapping of its
// own: a fresh mapping costs its page faults, and its unmapping a flush of every
// thread's view of memory.
constexpr int kChunk = 1 << 14;
// A reader of its own pays for its thread only past this much XML; a workbook of a few
// samples is read on the calling thread.
constexpr ZPOS64_T kBytesPerReader = ZPOS64_T{4} << 20;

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
    void Add(const QByteArray& piece) {
        reader_.addData(piece);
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
            case QXmlStreamReader::StartElement: {
                ++depth_;
                // Const: walking a copy that shares the reader's list must not detach
                // it, which copied every element's attributes.
                const QXmlStreamAttributes attributes = reader_.attributes();
                for (const QXmlStreamAttribute& a : attributes)
                    if (HoldsNumber(a.name()) && !IsNumberText(a.value())) broken_ = true;
                if (reader_.name() == u"c") {
                    const QStringView type = attributes.value(QStringLiteral("t"));
                    numberCell_ = type.isEmpty() || type == u"n";
                }
                inNumber_ = numberCell_ && reader_.name() == u"v";
                value_.resize(0);  // keeps its room for the next value
                break;
            }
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
    int n = 0;
    for (;;) {
        // A piece of its own each time: the reader keeps the last one it was given.
        QByteArray piece(kChunk, Qt::Uninitialized);
        n = unzReadCurrentFile(zip, piece.data(), kChunk);
        if (n <= 0) break;
        if (!xml) continue;
        piece.resize(n);
        document.Add(piece);
        if (document.Broken()) break;
    }
    // Closing checks the CRC of all that was inflated.
    const bool inflated = unzCloseCurrentFile(zip) == UNZ_OK && n == 0;
    return inflated && (!xml || document.Complete());
}

// A member of the archive: where its entry is, so that a reader goes straight to it, and
// how much it inflates to by its entry.
struct Member {
    unz64_file_pos place{};
    bool xml = false;
    ZPOS64_T size = 0;
};

// The workbook's members, in the order of the archive; false when the archive cannot be
// listed.
bool ListMembers(const QByteArray& path, std::vector<Member>& members) {
    unzFile zip = unzOpen64(path.constData());
    if (!zip) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        std::array<char, 512> name{};
        unz_file_info64 info{};
        Member member;
        ok = unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr,
                                     0) == UNZ_OK &&
             unzGetFilePos64(zip, &member.place) == UNZ_OK;
        if (!ok) break;
        const std::string_view named(name.data());
        member.xml = named.ends_with(".xml") || named.ends_with(".rels");
        member.size = info.uncompressed_size;
        members.push_back(member);
        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

// The readers worth starting: one per kBytesPerReader of inflated data, at least one, no
// more than the members or the export's workers.
size_t ReaderCount(const std::vector<Member>& members) {
    ZPOS64_T bytes = 0;
    for (const Member& m : members)
        bytes += m.size;
    const size_t most = std::min(members.size(), static_cast<size_t>(ExportWorkerCount(0)));
    return std::clamp(static_cast<size_t>(bytes / kBytesPerReader), size_t{1},
                      std::max<size_t>(most, 1));
}

}  // namespace

bool WorkbookReadsBack(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    std::vector<Member> members;
    if (!ListMembers(file, members)) return false;
    // Each sheet of a large workbook takes a second or more to inflate and parse: the
    // members are read back side by side, each reader with the archive open on its own.
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    const auto readMembers = [&] {
        unzFile zip = unzOpen64(file.constData());
        if (!zip) ok = false;
        for (size_t i = next++; ok && i < members.size(); i = next++) {
            const Member& member = members[i];
            if (unzGoToFilePos64(zip, &member.place) != UNZ_OK || !MemberReadsBack(zip, member.xml))
                ok = false;
        }
        if (zip) unzClose(zip);
    };
    const size_t count = ReaderCount(members);
    if (count == 1) {
        readMembers();
        return ok;
    }
    std::vector<std::thread> readers;
    for (size_t i = 0; i < count; ++i)
        readers.emplace_back(readMembers);
    for (std::thread& r : readers)
        r.join();
    return ok;
}

}  // namespace zt
