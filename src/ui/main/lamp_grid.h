#pragma once
// The box status grid MsFlxGrdLed: sixteen lamps under their box numbers, grey for a
// box not on the line, red for a box that needs balancing, green for a balanced one.

#include <QPixmap>
#include <QTableWidget>

#include "model/box_params.h"

namespace zt {

enum class LampColour { Grey = 101, Red = 102, Green = 103 };

[[nodiscard]] LampColour LampOf(const BoxParams& box);
// The lamp picture of the program's resources, 13 x 12 pixels.
[[nodiscard]] QPixmap LampPicture(LampColour colour);

class LampGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit LampGrid(QWidget* parent = nullptr);

    void PlaceLEDFlxGrdScale();
    void ShowBoxStates(const BoxRecords& table);

    // The lamp shown for box jh (0..15), for the tests.
    [[nodiscard]] LampColour Lamp(int jh) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace zt
