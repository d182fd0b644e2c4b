#include "transfer.h"

#include <cstdlib>

#include "compute/date_format.h"
#include "journal_events.h"
#include "link/clock.h"
#include "link/journal.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "measure/box_session.h"
#include "model/ole_date.h"

namespace zt {
namespace {

constexpr int kTries = 3;
constexpr int kAfterReadMs = 100;

QString BoxText(const char* before, int jh, const char* after) {
    return MeasureTr(before) + QString::number(jh + 1) + MeasureTr(after);
}

}  // namespace

SampleBlock TransferBox(BoxSession& s, int jh, SampleBlock block, BoxErrors& errors,
                        FailureReport report) {
    const BoxParams& box = s.ctx.BoxTable[static_cast<size_t>(jh)];
    const int m = box.PointCount();
    int16_t& error = errors[static_cast<size_t>(jh)];
    int tries = 0;
    int rejects = 0;
    for (;;) {
        s.panel.SetStatusText(BoxText(QT_TRANSLATE_NOOP("zt", "正在传送"), jh,
                                      QT_TRANSLATE_NOOP("zt", "号机采集数据，请等待...")));
        (void)BuildClearedFrame(s.link, jh, kReadCommand, box.FirstPoint + 1, box.LastPoint + 1, 3);
        s.link.SendFrame(kFrameSize);
        // Foreign bytes in front of the reply are no part of it: only what follows the
        // box's header byte counts.
        const int count =
            s.link.AlignReply(jh, s.link.ReceiveReply(DataReplySize(m), kDataReplyTimeout, jh));
        s.clock.Pause(kAfterReadMs);
        if (count < 7 * m) {
            ++tries;
            JournalRetry(s, jh, tries, "short");
            s.panel.SetStatusText(BoxText(QT_TRANSLATE_NOOP("zt", "正在传送"), jh,
                                          QT_TRANSLATE_NOOP("zt", "号采集机数据，请等待1...")) +
                                  QString::number(tries));
            if (tries < kTries) continue;
            // From the third short reply on, whatever the buffer holds goes to the parser.
        } else {
            error = 0;
        }
        block.SampleBox = static_cast<int16_t>(jh);
        SampleBlock parsed = block;
        int r = ParseSampleReply(s.link.Reply(), box, parsed);
        // The parser tests no header: a late reply of another box, or a stray copy of one,
        // arriving while this box stays silent would be stored as this box's readings.
        if (r >= 0 && s.link.Reply().Aligned[0] != HeaderByte(jh))
            r = kReplyWrongHeader;
        else
            block.Readings = parsed.Readings;
        if (r >= 0) {
            error = 0;
            break;
        }
        ++rejects;
        JournalReject(s, jh, rejects, r);
        s.panel.SetStatusText(BoxText(QT_TRANSLATE_NOOP("zt", "正在传送"), jh,
                                      QT_TRANSLATE_NOOP("zt", "号机数据，请等待3...")) +
                              QString::number(rejects));
        if (rejects < kTries) continue;
        JournalFailure(s, jh, r);
        const QString text = BoxText("", jh, QT_TRANSLATE_NOOP("zt", "号机传送采样数据错误")) +
                             QChar('\r') + MeasureTr(" 错误代码：") + QString::number(std::abs(r));
        if (report == FailureReport::Notice)
            s.panel.ShowNotice({s.clock.Now(), jh + 1, text});
        else
            Tell(s.panel, text, QString(), MsgIcon::None);
        break;
    }
    // A frame of the pass that never reached the boxes (a cut connection, a device gone)
    // may have been the measure command: what the box sent is then no reading of it.
    if (error == -1 || tries >= kTries || rejects >= kTries || s.link.SendFailurePending()) {
        block.SampleNote.setText(UnreliableNote());
        error = -1;
    } else {
        error = 0;
    }
    return block;
}

QString SampleCaptionText(const AppContext& ctx) {
    if (ctx.WorkingBoxCount <= 0) return {};
    const QString unreliable = MeasureTr("数据不可靠");
    QString text = unreliable;
    int first = -1;
    ForEachWorkingBox(ctx, [&](int jh) {
        if (first < 0) first = jh;
        const QString note = ctx.SampleBlocks[static_cast<size_t>(jh)].SampleNote.text();
        if (!note.contains(unreliable)) text = note;
    });
    if (first < 0) return {};
    return MeasureTr("采样时间:") +
           FormatOleDate(ctx.SampleBlocks[static_cast<size_t>(first)].SampleTime,
                         DatePattern::Dashed) +
           MeasureTr("     采样描述:") + text;
}

PassShown ShownPassOf(const AppContext& ctx, bool stored) {
    PassShown pass;
    pass.blocks = ctx.SampleBlocks;
    pass.sampleNo = ctx.CurrentSampleNo;
    pass.caption = SampleCaptionText(ctx);
    pass.stored = stored;
    return pass;
}

NoteText PassNote(const QString& description) {
    NoteText note;
    note.setText(description.trimmed().left(kNoteWidth));
    return note;
}

}  // namespace zt
