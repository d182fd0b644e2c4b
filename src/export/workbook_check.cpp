#include "workbook_check.h"

#include <unzip.h>

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>
#include <array>

namespace zt {
namespace {

constexpr int kChunk = 1 << 16;

// Follows an XML part as it inflates: complete when its root element has closed and
// nothing but a lack of further data has stopped the reader.
class XmlCompleteness {
  public:
    void Add(const char* data, int n) {
        reader_.addData(QByteArray(data, n));
        while (!reader_.atEnd()) {
            const auto token = reader_.readNext();
            if (token == QXmlStreamReader::StartElement) ++depth_;
            if (token == QXmlStreamReader::EndElement && --depth_ == 0) rootClosed_ = true;
        }
        if (reader_.error() != QXmlStreamReader::PrematureEndOfDocumentError && reader_.hasError())
            broken_ = true;
    }
    [[nodiscard]] bool Broken() const { return broken_; }
    [[nodiscard]] bool Complete() const { return rootClosed_ && !broken_; }

  private:
    QXmlStreamReader reader_;
    int depth_ = 0;
    bool rootClosed_ = false;
    bool broken_ = false;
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

}  // namespace

bool WorkbookReadsBack(const QString& path) {
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        std::array<char, 512> name{};
        unz_file_info64 info{};
        ok = unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr,
                                     0) == UNZ_OK;
        const QByteArray member(name.data());
        ok = ok && MemberReadsBack(zip, member.endsWith(".xml") || member.endsWith(".rels"));
        if (!ok) break;
        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

}  // namespace zt
