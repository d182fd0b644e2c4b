#pragma once
// A bordered colour swatch that the operator clicks to choose a colour, with the
// pointing hand over it; and the colour picker the dialog asks, replaceable in tests.

#include <QColor>
#include <QFrame>
#include <functional>
#include <optional>

namespace zt {

// The chosen colour, or nothing when the operator cancelled or the picker failed.
using ColorPicker = std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

// The platform's colour dialog.
[[nodiscard]] ColorPicker PlatformColorPicker();

class ColorSwatch : public QFrame {
    Q_OBJECT
  public:
    explicit ColorSwatch(QWidget* parent);

    [[nodiscard]] QColor Colour() const { return colour_; }
    void SetColour(const QColor& colour);

  signals:
    void Clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QColor colour_;
};

}  // namespace zt
