#include "workbook_check.h"

#include <unzip.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

#include "parallel_runs.h"
#include "workbook_xml.h"

namespace zt {
namespace {

// Inflated a piece at a time into one buffer per reader, small enough to stay below
// malloc's threshold for a mapping of its own: a fresh mapping costs its page faults, and
// its unmapping a flush of every thread's view of memory.
constexpr int kChunk = 1 << 14;
// A reader of its own pays for its thread only past this much XML; a workbook of a few
// samples is read on the calling thread.
constexpr ZPOS64_T kBytesPerReader = ZPOS64_T{4} << 20;

// Inflates the current member; true when it inflated whole, its checksum matched and,
// for an XML part, the document is complete.
bool MemberReadsBack(unzFile zip, bool xml, std::vector<char>& piece) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    XmlPartCheck document;
    int n = 0;
    for (;;) {
        n = unzReadCurrentFile(zip, piece.data(), kChunk);
        if (n <= 0) break;
        if (!xml) continue;
        document.Add(std::string_view(piece.data(), static_cast<size_t>(n)));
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

// The members of the open archive, in its order; false when it cannot be listed.
bool ListMembers(unzFile zip, std::vector<Member>& members) {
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
    return ok;
}

// The readers worth starting: one per kBytesPerReader of inflated data, at least one, no
// more than the members or the export's workers.
size_t ReaderCount(const std::vector<Member>& members) {
    ZPOS64_T bytes = 0;
    for (const Member& m : members)
        bytes += m.size;
    const auto wanted = static_cast<size_t>(bytes / kBytesPerReader);
    if (wanted <= 1) return 1;  // without asking the machine's count
    const size_t most = std::min(members.size(), static_cast<size_t>(ExportWorkerCount(0)));
    return std::clamp(wanted, size_t{1}, std::max<size_t>(most, 1));
}

// Reads every member back: on the calling thread through `listed`, or side by side when
// the workbook is large. Each sheet of a large workbook takes a second or more to inflate
// and parse; each reader then has the archive open on its own.
bool MembersReadBack(const QByteArray& file, unzFile listed, const std::vector<Member>& members) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    const auto readWith = [&](unzFile zip) {
        std::vector<char> piece(kChunk);
        for (size_t i = next++; ok && i < members.size(); i = next++) {
            const Member& member = members[i];
            if (unzGoToFilePos64(zip, &member.place) != UNZ_OK ||
                !MemberReadsBack(zip, member.xml, piece))
                ok = false;
        }
    };
    const size_t count = ReaderCount(members);
    if (count == 1) {
        readWith(listed);
        return ok;
    }
    std::vector<std::thread> readers;
    for (size_t i = 0; i < count; ++i)
        readers.emplace_back([&] {
            unzFile own = unzOpen64(file.constData());
            if (!own) {
                ok = false;
                return;
            }
            readWith(own);
            unzClose(own);
        });
    for (std::thread& r : readers)
        r.join();
    return ok;
}

}  // namespace

bool WorkbookReadsBack(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    unzFile zip = unzOpen64(file.constData());
    if (!zip) return false;
    std::vector<Member> members;
    const bool ok = ListMembers(zip, members) && MembersReadBack(file, zip, members);
    unzClose(zip);
    return ok;
}

}  // namespace zt
