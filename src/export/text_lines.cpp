#include "text_lines.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

#include "export_fields.h"
#include "model/gbk_text.h"

namespace zt {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kLineEndSize = 2;
constexpr int kCellsSize = kBoxPoints * kValueColumn;
constexpr int kTimeHeadColumn = 26;
constexpr int kNoteHeadColumn = 16;
constexpr int kPointHeadColumn = 8;
constexpr int kSeparatorLength = 28;

QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

// Lines of translated texts, made again only when the translation gives other texts:
// encoding the Chinese of the heads cost a short export more than its values.
template <typename Lines>
class Translated {
  public:
    template <typename Make>
    [[nodiscard]] Lines Of(const QStringList& texts, const Make& make) {
        const std::lock_guard lock(mutex_);
        if (!made_ || texts != texts_) {
            line_ = make();
            texts_ = texts;
            made_ = true;
        }
        return line_;
    }

  private:
    std::mutex mutex_;
    QStringList texts_;
    Lines line_{};
    bool made_ = false;
};

QByteArray CellOf(PointState state) {
    QByteArray cell;
    AppendColumn(cell, PointText{state, {}}.ExportText(), kValueColumn);
    return cell;
}

// The cells of the points without a value, made once: damaged or unbalanced tests have
// them on every line.
const char* StateCell(PointState state) {
    static const QByteArray unbalanced = CellOf(PointState::Unbalanced);
    static const QByteArray overflow = CellOf(PointState::Overflow);
    return state == PointState::Unbalanced ? unbalanced.constData() : overflow.constData();
}

}  // namespace

QByteArray TextHeadLine() {
    static Translated<QByteArray> made;
    const QString time = Tr("采样时间");
    const QString note = Tr("采样描述");
    const QString point = Tr("测点");
    return made.Of({time, note, point}, [&] {
        QByteArray line;
        AppendColumn(line, time, kTimeHeadColumn);
        AppendColumn(line, note, kNoteHeadColumn);
        for (int i = 1; i <= kBoxPoints; ++i)
            AppendColumn(line, point + QString::number(i), kPointHeadColumn);
        return line + kLineEnd;
    });
}

std::array<QByteArray, kBoxCount> TextBoxLines() {
    // The whole text in its own width: the ASCII number, then the encoded words.
    static Translated<std::array<QByteArray, kBoxCount>> made;
    const QString words = Tr("号采集箱");
    return made.Of({words}, [&] {
        const QByteArray encoded = EncodeGbk(words) + kLineEnd;
        std::array<QByteArray, kBoxCount> lines;
        for (int box = 0; box < kBoxCount; ++box)
            lines[static_cast<size_t>(box)] = QByteArray::number(box + 1) + encoded;
        return lines;
    });
}

QByteArray TextBoxLine(int box) {
    return TextBoxLines()[static_cast<size_t>(box)];
}

QByteArray TextSeparatorLine() {
    return QByteArray(kSeparatorLength, '-') + kLineEnd;
}

const QByteArray& TimeColumn::Of(double sampleTime) {
    if (!primed_ || sampleTime != last_) {
        last_ = sampleTime;
        primed_ = true;
        char text[kDateTextCapacity];
        const char* end = dates_.Write(sampleTime, DatePattern::Colons, text);
        // ASCII: its bytes, blanks up to the column's width.
        const auto n = std::min<qsizetype>(end - text, kTimeColumn);
        field_.resize(0);  // keeps its room (clear() would free it)
        field_.append(text, n).append(kTimeColumn - n, ' ');
    }
    return field_;
}

TextLineMaker::TextLineMaker(const BoxRecords& table, DisplayModeCode mode,
                             const QString& dotString)
    : table_(table),
      mode_(mode),
      dotString_(dotString),
      strain_(QStringLiteral("0")),
      measured_(dotString),
      // Every other text of a cell is ASCII.
      fixedCells_(mode != DisplayModeCode::Measured || IsAscii(dotString)) {}

qsizetype TextLineMaker::LineSize(const NoteText& note) {
    return kTimeColumn + static_cast<qsizetype>(notes_.Of(note).size()) + kCellsSize + kLineEndSize;
}

void TextLineMaker::Append(QByteArray& out, int box, const SampleBlock& block) {
    const QByteArray& time = times_.Of(block.SampleTime);
    const std::string_view note = notes_.Of(block.SampleNote);
    if (!fixedCells_) {
        out.append(time);
        out.append(note.data(), static_cast<qsizetype>(note.size()));
        AppendCells(out, table_[static_cast<size_t>(box)], block);
        out.append(kLineEnd);
        return;
    }
    // A full export writes half a million lines: each is made in place, in one piece,
    // with room behind it for a text that runs past its cell.
    const qsizetype at = out.size();
    const qsizetype size =
        time.size() + static_cast<qsizetype>(note.size()) + kCellsSize + kLineEndSize;
    out.resize(at + size + kNumberTextCapacity);
    char* p = out.data() + at;
    std::memcpy(p, time.constData(), static_cast<size_t>(time.size()));
    p += time.size();
    std::memcpy(p, note.data(), note.size());
    p += note.size();
    WriteCells(p, box, block);
    std::memcpy(p + kCellsSize, kLineEnd, kLineEndSize);
    out.resize(at + size);
}

// The cells of AppendCells, where their bytes are known to be kValueColumn each. The
// texts are written straight into their cells, so `cells` needs kNumberTextCapacity
// bytes of room behind the last one.
void TextLineMaker::WriteCells(char* cells, int box, const SampleBlock& block) {
    const BoxParams& params = table_[static_cast<size_t>(box)];
    std::memset(cells, ' ', kCellsSize);
    for (int j = 0; j < kBoxPoints; ++j) {
        const PointState state = PointStateOf(params, block, j);
        if (state == PointState::Outside) continue;
        char* cell = cells + j * kValueColumn;
        if (state != PointState::Value) {
            std::memcpy(cell, StateCell(state), kValueColumn);
            continue;
        }
        const char* end = WriteValue(box, block, j, cell);
        if (end) {
            // Cut: a longer text has run into the cells behind, which are blank again.
            if (end > cell + kValueColumn)
                std::memset(cell + kValueColumn, ' ',
                            static_cast<size_t>(end - cell - kValueColumn));
            continue;
        }
        // Values of patterns the writers do not take.
        QByteArray column;
        AppendColumn(column, MakePointText(params, block, j, mode_, dotString_).ExportText(),
                     kValueColumn);
        std::memcpy(cell, column.constData(), kValueColumn);
    }
}

// MakePointText's value text, or nullptr where its pattern needs FormatNumber.
char* TextLineMaker::WriteValue(int box, const SampleBlock& block, int point, char* out) {
    std::optional<BoxPointValues>& made = values_[static_cast<size_t>(box)];
    if (!made) made.emplace(table_[static_cast<size_t>(box)]);
    const BoxPointValues& values = *made;
    switch (mode_) {
        case DisplayModeCode::Stress:
            return texts_.Write(values.Stress(block, point), out, WriteScientific);
        case DisplayModeCode::Measured:
            return texts_.Write(values.Measured(block, point), out,
                                [this](float v, char* to) { return measured_.Write(v, to); });
        case DisplayModeCode::Strain:
        case DisplayModeCode::Rosettes:
            break;
    }
    return strain_.Write(values.Strain(block, point), out);
}

void TextLineMaker::AppendCells(QByteArray& out, const BoxParams& box,
                                const SampleBlock& block) const {
    for (int j = 0; j < kBoxPoints; ++j)
        AppendColumn(out, MakePointText(box, block, j, mode_, dotString_).ExportText(),
                     kValueColumn);
}

}  // namespace zt
