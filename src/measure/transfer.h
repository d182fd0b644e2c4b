#pragma once
// Reading one box after a measure command, and the caption that describes a pass.

#include <QString>

#include "measure_common.h"
#include "model/sample_block.h"

namespace zt {

struct BoxSession;

// Reads the readings of box jh into block (which carries the pass's time and note), with
// up to three retries for short replies and three for rejected ones. A box that could
// not deliver gets UnreliableNote and errors[jh] = -1; after three rejected replies the
// operator is told the parser's code. Returns the filled block.
[[nodiscard]] SampleBlock TransferBox(BoxSession& s, int jh, SampleBlock block, BoxErrors& errors,
                                      FailureReport report = FailureReport::MessageBox);

// "采样时间:" + the first working box's time + "     采样描述:" + the note of the last
// working box with reliable data ("数据不可靠" when none has). Empty without working
// boxes: the caption is then left as it is.
[[nodiscard]] QString SampleCaptionText(const AppContext& ctx);
// The pass in ctx's blocks as the window is to show it, with SampleCaptionText; it goes to
// the curves when it was stored while the curve window was shown and saving was on.
[[nodiscard]] PassShown ShownPassOf(const AppContext& ctx, bool stored);

// The note of a pass: the description with blanks trimmed, cut or padded to the note's
// width.
[[nodiscard]] NoteText PassNote(const QString& description);

}  // namespace zt
