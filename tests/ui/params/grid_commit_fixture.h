#pragma once
// The grids of the parameter dialog with three working boxes (0, 2 and 5), and what the
// commit tests check with.

#include "params_fixture.h"

namespace zt::test {

template <typename T>
bool AllEntries(const std::array<T, kPointSlots>& field, T value) {
    for (int e = 0; e < kEditablePoints; ++e) {
        if (!(field[static_cast<size_t>(e)] == value)) return false;
    }
    return true;
}

struct Refusal {
    int col;
    const char* typed;
    const char* message;
};

class GridCommitTest : public ParamsTest {
  protected:
    GridCommitTest() { Work({0, 2, 5}); }
    BoxParams& Box(int jh) { return ctx_.BoxTable[static_cast<size_t>(jh)]; }
    QString LastMessage() const {
        return panel_.messages.empty() ? QString() : panel_.messages.back().text;
    }
    // Types the value into the first box's row, expects its message and an unchanged
    // table, and hands back the editor and the message's icon.
    QWidget* TypeRefused(FlexGrid* grid, const Refusal& c, MsgIcon& icon) {
        panel_.messages.clear();
        const BoxParams before = Box(0);
        ClickCell(grid, 1, c.col);
        QWidget* editor = ShownEditor(grid);
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        Enter(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
        icon = panel_.messages.empty() ? MsgIcon::None : panel_.messages.back().icon;
        EXPECT_EQ(Box(0), before);
        return editor;
    }
};

}  // namespace zt::test
