#pragma once
// The lines of a text export: GBK bytes, each ending in CR LF.

#include <QByteArray>
#include <QString>

#include "model/app_context.h"

namespace zt {

inline constexpr int kTimeColumn = 30;
inline constexpr int kNoteColumn = 20;
inline constexpr int kValueColumn = 10;
// The bytes of a value line whose note is ASCII, line end included.
inline constexpr int kValueLineSize = kTimeColumn + kNoteColumn + kBoxPoints * kValueColumn + 2;

// "采样时间", "采样描述" and "测点1".."测点10" in their columns.
[[nodiscard]] QByteArray TextHeadLine();
// The line before the values of box number 0..15: "3号采集箱" for box 2.
[[nodiscard]] QByteArray TextBoxLine(int box);
// The 28 hyphens after the samples of a box.
[[nodiscard]] QByteArray TextSeparatorLine();

// Builds value lines: the time in "YYYY:MM:DD HH:MM:SS", the first 20 characters of the
// note, then the ten points as the exports write them ("nobalance", "overflow", blank
// outside the box's points, else the value of the mode; the rosette mode writes strains).
class TextLineMaker {
  public:
    TextLineMaker(DisplayModeCode mode, const QString& dotString);

    void Append(QByteArray& out, const BoxParams& box, const SampleBlock& block);

  private:
    DisplayModeCode mode_;
    QString dotString_;
    // The blocks of one pass share their time and mostly their note; remembering the
    // last of each spares a date and a GBK conversion per line.
    double lastTime_ = 0;
    QByteArray timeField_;
    NoteText lastNote_{};
    QByteArray noteField_;
    bool primed_ = false;
};

}  // namespace zt
