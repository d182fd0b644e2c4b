#include "csv_rows.h"

#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "compute/alarm.h"
#include "compute/rosette.h"
#include "export_fields.h"
#include "model/gbk_text.h"
#include "workbook_rows.h"

namespace zt {
namespace {

constexpr char kLineEnd[] = "\r\n";
// The room of a point's number, description and quantity, or of its unit, in UTF-8: most
// fit (five GBK bytes become at most fifteen); a longer one only grows the columns' buffer.
constexpr qsizetype kColumnRoom = 32;

struct RosetteQuantity {
    std::string_view name;  // with the comma that follows it
    std::string_view unit;  // between the commas around it
    float (*value)(const FullRosetteResult&);
    bool typeOne;  // two gauges on the principal axes know no shear and no angle ψ
};

const RosetteQuantity kRosetteQuantities[] = {
    {"eps1,", ",με,", [](const FullRosetteResult& f) { return f.Result.Eps1; }, true},
    {"eps2,", ",με,", [](const FullRosetteResult& f) { return f.Result.Eps2; }, true},
    {"sigma1,", ",MPa,", [](const FullRosetteResult& f) { return f.Result.Sigma1; }, true},
    {"sigma2,", ",MPa,", [](const FullRosetteResult& f) { return f.Result.Sigma2; }, true},
    {"tau_max,", ",MPa,", [](const FullRosetteResult& f) { return f.Result.TauMax; }, false},
    {"psi,", ",°,", [](const FullRosetteResult& f) { return f.Result.Psi; }, false},
    {"sigma_vm,", ",MPa,", [](const FullRosetteResult& f) { return f.Extras.SigmaVm; }, true},
    {"sigma_vm_signed,", ",MPa,", [](const FullRosetteResult& f) { return f.Extras.SigmaVmSigned; },
     true},
    {"phi,", ",°,", [](const FullRosetteResult& f) { return f.Extras.Phi; }, true},
    {"mohr_centre,", ",με,", [](const FullRosetteResult& f) { return f.Extras.MohrCentre; }, true},
    {"mohr_radius,", ",με,", [](const FullRosetteResult& f) { return f.Extras.MohrRadius; }, true},
};

bool HasValue(CsvState state) {
    return state == CsvState::Ok || state == CsvState::AlarmHigh || state == CsvState::AlarmLow;
}

CsvState StateOfAlarm(PointAlarm alarm) {
    switch (alarm) {
        case PointAlarm::High:
            return CsvState::AlarmHigh;
        case PointAlarm::Low:
            return CsvState::AlarmLow;
        case PointAlarm::None:
            break;
    }
    return CsvState::Ok;
}

// The state of a point with its reading and the measured value made from it. Not
// balanced wins over an overflow, and both over an alarm, as on the grid.
CsvState StateOfPoint(const BoxParams& box, int point, float reading, float measured) {
    switch (PointStateOf(box, point, reading)) {
        case PointState::Outside:
            return CsvState::NoResult;
        case PointState::Unbalanced:
            return CsvState::Unbalanced;
        case PointState::Overflow:
            return CsvState::Overflow;
        case PointState::Value:
            break;
    }
    if (std::isnan(reading)) return CsvState::NotANumber;
    if (!std::isfinite(measured)) return CsvState::OutOfRange;
    return StateOfAlarm(EvaluateAlarm(box, point, reading));
}

// The first element that has no value gives the rosette its state; then an element in
// alarm.
CsvState StateOfRosette(const BoxParams& box, const SampleBlock& block, int k, bool valid) {
    const int elements = RosetteElementCount(box.RosetteType[static_cast<size_t>(k)]);
    for (int i = 0; i < elements; ++i) {
        const int point = RosetteElementPoint(box, k, i);
        if (point < 0) return CsvState::NoResult;
        const float reading = block.Readings[static_cast<size_t>(point)];
        const CsvState state =
            StateOfPoint(box, point, reading, MeasuredValue(box, point, reading));
        if (!HasValue(state)) return state;
    }
    if (!valid) return CsvState::NoResult;
    return StateOfAlarm(RosetteAlarm(box, block, k));
}

void AppendText(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    AppendCsvField(out, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');  // those QString::trimmed takes off
}

void AppendInt(QByteArray& out, int v) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    out.append(text, end - text);
}

// The bytes a row may take behind its fixed pieces: the value, the state, the line end.
constexpr qsizetype kValueAndStateRoom = kCsvNumberCapacity + 16 + 2;

std::string_view ViewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

char* Put(char* out, std::string_view piece) {
    std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

// The value of a row and what follows it; a value that came out beyond the float range
// has none, and says so.
char* PutValueAndRest(char* out, float value, CsvState state, std::string_view unit) {
    if (HasValue(state) && !std::isfinite(value)) state = CsvState::OutOfRange;
    if (HasValue(state)) out = WriteCsvNumber(value, out);
    out = Put(out, unit);
    const std::string_view name = CsvStateName(state);
    std::memcpy(out, name.data(), name.size());
    out += name.size();
    std::memcpy(out, kLineEnd, 2);
    return out + 2;
}

// One row of `pieces` and a value, written through a pointer into room made once: a
// CSV of a large test has ten million rows, and appending their pieces one by one
// took most of its time.
void AppendRow(QByteArray& out, std::initializer_list<std::string_view> pieces, float value,
               CsvState state, std::string_view unit) {
    auto room = static_cast<qsizetype>(unit.size()) + kValueAndStateRoom;
    for (const std::string_view piece : pieces)
        room += static_cast<qsizetype>(piece.size());
    const qsizetype at = out.size();
    out.resize(at + room);
    char* p = out.data() + at;
    for (const std::string_view piece : pieces)
        p = Put(p, piece);
    p = PutValueAndRest(p, value, state, unit);
    out.resize(p - out.constData());
}

}  // namespace

std::string_view CsvStateName(CsvState state) {
    switch (state) {
        case CsvState::Ok:
            return "ok";
        case CsvState::Overflow:
            return "overflow";
        case CsvState::Unbalanced:
            return "unbalanced";
        case CsvState::AlarmHigh:
            return "alarm-high";
        case CsvState::AlarmLow:
            return "alarm-low";
        case CsvState::NotANumber:
            return "not-a-number";
        case CsvState::OutOfRange:
            return "out-of-range";
        case CsvState::NoResult:
            break;
    }
    return "no-result";
}

QByteArray CsvHeadLine() {
    // The mark tells spreadsheet programs the file is UTF-8, not the locale's code page.
    return QByteArrayLiteral(
               "\xEF\xBB\xBF"
               "sample,time,note,box,point,description,quantity,value,unit,state") +
           kLineEnd;
}

void AppendCsvField(QByteArray& out, std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
        return;
    }
    out.append('"');
    for (const char c : utf8) {
        if (c == '"') out.append('"');
        out.append(c);
    }
    out.append('"');
}

char* WriteCsvNumber(float value, char* out) {
    const float magnitude = std::fabs(value);
    const bool plain = value == 0 || (magnitude >= 1e-4f && magnitude < 1e15f);
    return std::to_chars(out, out + kCsvNumberCapacity, value,
                         plain ? std::chars_format::fixed : std::chars_format::scientific)
        .ptr;
}

QString CsvNoteText(const NoteText& note) {
    QString text = StoredNoteText(note);
    text.remove(QChar::ReplacementCharacter);
    return text.trimmed();
}

// The descriptions and units of a box as CSV fields, each as its field's text() gives it.
// ASCII (most of them) goes as it is, trimmed as FromFixedGbk trims, without a text on the
// way. The others are decoded in one conversion, a NUL between them, and split there: GBK
// pairs no byte with a NUL, and each ends on a whole character as FromFixedGbk cuts it,
// so each decodes as it would alone (a box's ten descriptions took ten conversions). Its
// buffers serve box after box.
class CsvColumns::FieldTexts {
  public:
    // Starts the fields of the next box.
    void Clear() {
        fields_.clear();
        joined_.resize(0);
        coded_ = 0;
    }
    void Add(const UnitText& field) {
        fields_.push_back(&field);
        const std::string_view stored = field.storedBytes();
        if (IsAscii(stored)) return;
        if (coded_++ > 0) joined_.append('\0');
        const auto n = static_cast<qsizetype>(stored.size());
        joined_.append(stored.data(), WholeGbkLength(stored.data(), n, n));
    }
    // Decodes what was added; the fields then go out in the order they came.
    void Decode() {
        decoded_ = coded_ > 0 ? DecodeGbk(joined_) : QString();
        next_ = 0;
        from_ = 0;
    }
    // Appends the next field as a CSV field.
    void PutNext(QByteArray& out) {
        const std::string_view stored = fields_[next_++]->storedBytes();
        if (IsAscii(stored)) {
            const char* end = stored.data() + stored.size();
            const char* begin = std::find_if_not(stored.data(), end, IsBlank);
            while (end > begin && IsBlank(end[-1]))
                --end;
            AppendCsvField(out, std::string_view(begin, static_cast<size_t>(end - begin)));
            return;
        }
        qsizetype to = decoded_.indexOf(QChar(0), from_);
        if (to < 0) to = decoded_.size();
        const QStringView text = QStringView(decoded_).sliced(from_, to - from_).trimmed();
        from_ = to + 1;
        utf8_.resize(encoder_.requiredSpace(text.size()));
        const char* written = encoder_.appendToBuffer(utf8_.data(), text);
        utf8_.resize(written - utf8_.constData());
        AppendCsvField(out, ViewOf(utf8_));
    }

  private:
    std::vector<const UnitText*> fields_;
    QByteArray joined_;  // the fields that are not ASCII, a NUL between them
    int coded_ = 0;      // how many
    QString decoded_;
    size_t next_ = 0;
    qsizetype from_ = 0;  // where the next decoded field starts
    QStringEncoder encoder_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray utf8_;
};

// Only the working boxes: the table has sixteen records, and a short export spent most of
// its time on the columns of boxes it never wrote.
CsvColumns::CsvColumns(const BoxSetup& boxes, DisplayModeCode mode)
    : table_(boxes.BoxTable), mode_(mode) {
    values_.resize(table_.size());
    points_.resize(table_.size());
    rosettes_.resize(table_.size());
    texts_.reserve(boxes.WorkingBoxCount * kBoxPoints * 2 * kColumnRoom);
    if (mode == DisplayModeCode::Strain || mode == DisplayModeCode::Stress) {
        texts_.append(mode == DisplayModeCode::Stress ? ",MPa," : ",με,");
        modeUnit_ = PieceFrom(0);
    }
    FieldTexts fields;
    for (int i = 0; i < boxes.WorkingBoxCount; ++i) {
        const int b = boxes.WorkingBoxes[static_cast<size_t>(i)] - 1;
        if (b >= 0 && b < kBoxCount && !values_[static_cast<size_t>(b)])
            Make(static_cast<size_t>(b), fields);
    }
}

void CsvColumns::Make(size_t b, FieldTexts& fields) {
    const char* quantity = mode_ == DisplayModeCode::Stress     ? "stress"
                           : mode_ == DisplayModeCode::Measured ? "measured"
                                                                : "strain";
    const BoxParams& box = table_[b];
    values_[b].emplace(box);
    if (mode_ == DisplayModeCode::Rosettes) {
        MakeRosettes(b);
        return;
    }
    const std::vector<int> listed = ListedPoints(box);
    // Without units of their own the points share the mode's.
    const bool units = mode_ == DisplayModeCode::Measured;
    fields.Clear();
    for (const int p : listed) {
        fields.Add(box.Descrip[static_cast<size_t>(p)]);
        if (units) fields.Add(box.Unit[static_cast<size_t>(p)]);
    }
    fields.Decode();
    std::vector<PointColumns>& points = points_[b];
    points.reserve(listed.size());
    for (const int p : listed) {
        PointColumns& c = points.emplace_back();
        c.point = p;
        const qsizetype at = texts_.size();
        AppendInt(texts_, p + 1);
        texts_.append(',');
        fields.PutNext(texts_);
        texts_.append(',').append(quantity).append(',');
        c.pointToQuantity = PieceFrom(at);
        if (!units) {
            c.unit = modeUnit_;
            continue;
        }
        const qsizetype unitAt = texts_.size();
        texts_.append(',');
        fields.PutNext(texts_);
        texts_.append(',');
        c.unit = PieceFrom(unitAt);
    }
}

void CsvColumns::MakeRosettes(size_t b) {
    const BoxParams& box = table_[b];
    for (int k = 0; k < kRosetteGroups; ++k) {
        const int type = box.RosetteType[static_cast<size_t>(k)];
        if (!IsRosetteType(type)) continue;
        const qsizetype at = texts_.size();
        texts_.append('R');
        AppendInt(texts_, k + 1);
        texts_.append(',');
        AppendText(texts_, RosetteTypeName(type));
        texts_.append(',');
        rosettes_[b].push_back({k, type, PieceFrom(at)});
    }
}

void CsvRowMaker::Append(QByteArray& out, int sample, int box, const SampleBlock& block) {
    AppendPrefix(sample, box, block);
    if (columns_.mode_ == DisplayModeCode::Rosettes)
        AppendRosettes(out, box, block);
    else
        AppendPoints(out, box, block);
}

// The blocks of a pass share their time and mostly their note: each is converted once.
void CsvRowMaker::AppendPrefix(int sample, int box, const SampleBlock& block) {
    if (!primed_ || block.SampleTime != lastTime_) {
        char text[kDateTextCapacity];
        char* end = dates_.Write(block.SampleTime, DatePattern::Dashed, text);
        if (end - text > 10 && text[10] == ' ') text[10] = 'T';  // ISO 8601
        time_.resize(0);  // keeps its room (clear() and a new array would take one each time)
        time_.append(text, end - text);
        lastTime_ = block.SampleTime;
    }
    if (!primed_ || !(block.SampleNote == lastNote_)) {
        note_.resize(0);
        AppendText(note_, CsvNoteText(block.SampleNote));
        lastNote_ = block.SampleNote;
    }
    primed_ = true;
    prefix_.resize(0);
    AppendInt(prefix_, sample);
    prefix_.append(',').append(time_).append(',').append(note_).append(',');
    AppendInt(prefix_, box + 1);
    prefix_.append(',');
}

void CsvRowMaker::AppendPoints(QByteArray& out, int box, const SampleBlock& block) {
    const auto b = static_cast<size_t>(box);
    const BoxParams& params = columns_.table_[b];
    if (!columns_.values_[b]) return;  // not a working box
    const BoxPointValues& values = *columns_.values_[b];
    for (const CsvColumns::PointColumns& c : columns_.points_[b]) {
        const float reading = block.Readings[static_cast<size_t>(c.point)];
        const float measured = values.Measured(block, c.point);
        const CsvState state = StateOfPoint(params, c.point, reading, measured);
        float value = measured;
        if (HasValue(state) && columns_.mode_ == DisplayModeCode::Strain)
            value = values.Strain(block, c.point);
        if (HasValue(state) && columns_.mode_ == DisplayModeCode::Stress)
            value = values.Stress(block, c.point);
        AppendRow(out, {ViewOf(prefix_), columns_.View(c.pointToQuantity)}, value, state,
                  columns_.View(c.unit));
    }
}

void CsvRowMaker::AppendRosettes(QByteArray& out, int box, const SampleBlock& block) {
    const auto b = static_cast<size_t>(box);
    const BoxParams& params = columns_.table_[b];
    for (const CsvColumns::RosetteColumns& g : columns_.rosettes_[b]) {
        const FullRosetteResult full = ComputeFullRosette(params, block, g.group);
        const CsvState state = StateOfRosette(params, block, g.group, full.Result.Valid);
        for (const RosetteQuantity& quantity : kRosetteQuantities) {
            if (g.type == 1 && !quantity.typeOne) continue;
            AppendRow(out, {ViewOf(prefix_), columns_.View(g.groupToType), quantity.name},
                      quantity.value(full), state, quantity.unit);
        }
    }
}

}  // namespace zt
