// The rosette groups: their test, and the dialog that sets them up per box.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "model/test_file.h"
#include "params_fixture.h"
#include "ui/params/rosette_check.h"
#include "ui/params/ybh_form.h"

namespace zt::test {
namespace {

// The result is the number of the first wrong group counted from 1, or 0 when there is none: group
// index 4 with gauges 1, 2, 1 gives 5. The type decides how many gauges count, so {5, 6, 5, 5}
// passes for type 1, which looks at two.
TEST(ValidateRosettes, NamesTheFirstGroupWhoseGaugesAreNotDistinctPoints) {
    const struct {
        const char* name;
        int group;  // 0-based group under test
        RosetteEntry entry;
        int result;
    } cases[] = {
        {"two gauges on one point", 0, {1, {1, 1, 0, 0}}, 1},
        {"two gauges", 0, {1, {1, 2, 0, 0}}, 0},
        {"unused gauges are not looked at", 0, {1, {5, 6, 5, 5}}, 0},
        {"three reversed", 4, {2, {3, 2, 1, 0}}, 0},
        {"equal angle repeats", 4, {3, {1, 2, 1, 0}}, 5},
        {"umbrella with an empty fourth", 19, {4, {1, 2, 3, 0}}, 20},
        {"fan", 7, {5, {1, 2, 3, 4}}, 0},
        {"point 60 is accepted", 2, {4, {57, 58, 59, 60}}, 0},
        {"point 61 is not", 2, {1, {61, 1, 0, 0}}, 3},
        {"negative", 2, {1, {-1, 1, 0, 0}}, 3},
        {"type 0 with numbers", 3, {0, {1, 1, 1, 1}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other groups stay at type 0, which is accepted whatever its numbers, so a non-zero
        // result can come only from the group under test.
        RosetteEntries entries{};
        entries[static_cast<size_t>(c.group)] = c.entry;
        EXPECT_EQ(ValidateRosettes(entries), c.result);
    }
    // Groups 4 and 9 are both wrong; the lower number is returned.
    RosetteEntries two{};
    two[3] = {1, {1, 1, 0, 0}};
    two[8] = {2, {1, 1, 1, 0}};
    EXPECT_EQ(ValidateRosettes(two), 4);
}

// The fields are searched group by group, then gauge by gauge, as far as the type uses them: type
// 1 has two, type 2 three, types 4 and 5 four. Blank fields pass, as does 3.5, while 3x and 1,5
// are no numbers. Both parts of the answer count from 1.
TEST(FirstNonNumberField, NamesTheFirstUsedFieldThatHoldsNoNumber) {
    const struct {
        const char* what;
        int type1, type2;  // groups 1 and 2
        std::array<const char*, 4> fields1, fields2;
        int group, gauge;  // 0: none
    } cases[] = {
        {"numbers and blanks", 2, 4, {"1", " 2 ", "3.5", ""}, {"", "", "", ""}, 0, 0},
        {"letters", 2, 0, {"1", "a", "3", ""}, {}, 1, 2},
        {"a number with a tail", 2, 0, {"1", "2", "3x", ""}, {}, 1, 3},
        {"a gauge the type leaves unused", 1, 0, {"1", "2", "x", "y"}, {}, 0, 0},
        {"a group without a type", 0, 0, {"a", "", "", ""}, {}, 0, 0},
        {"the first in group order", 4, 4, {"1", "2", "3", "四"}, {"z", "", "", ""}, 1, 4},
        {"a later group", 1, 5, {"1", "2", "", ""}, {"1", "2", "3", "1,5"}, 2, 4},
    };
    for (const auto& c : cases) {
        RosetteEntries entries{};
        RosetteFieldTexts texts{};
        entries[0].type = c.type1;
        entries[1].type = c.type2;
        for (size_t g = 0; g < 4; ++g) {
            // An empty {} in the table leaves null pointers, which are read here as empty fields.
            texts[0][g] = QString::fromUtf8(c.fields1[g] ? c.fields1[g] : "");
            texts[1][g] = QString::fromUtf8(c.fields2[g] ? c.fields2[g] : "");
        }
        const std::optional<RosetteField> wrong = FirstNonNumberField(entries, texts);
        EXPECT_EQ(wrong.has_value(), c.group != 0) << c.what;
        if (!wrong) continue;
        EXPECT_EQ(wrong->group, c.group) << c.what;
        EXPECT_EQ(wrong->gauge, c.gauge) << c.what;
    }
}

// Fractions are cut off, not rounded, and blank or unreadable text becomes 0. A minus sign is
// kept, which lets ValidateRosettes refuse the number.
TEST(PointOfField, TakesTheIntegerPart) {
    EXPECT_EQ(PointOfField(QString()), 0);
    EXPECT_EQ(PointOfField(QStringLiteral("7")), 7);
    EXPECT_EQ(PointOfField(QStringLiteral("7.9")), 7);
    EXPECT_EQ(PointOfField(QStringLiteral("ab")), 0);
    EXPECT_EQ(PointOfField(QStringLiteral("-3")), -3);
}

class RosetteTest : public ParamsTest {
  protected:
    // Box 3 gets one group that uses four gauges and, in group 7, one that uses two but has a
    // left-over third number. Box 0 keeps its defaults, so switching between the two shows whether
    // the groups were loaded.
    RosetteTest() {
        Work({0, 3});
        BoxParams& b = Box(3);
        b.RosetteType[0] = 5;
        b.RosettePoint1[0] = 1;
        b.RosettePoint2[0] = 2;
        b.RosettePoint3[0] = 3;
        b.RosettePoint4[0] = 4;
        b.RosetteType[6] = 1;
        b.RosettePoint1[6] = 9;
        b.RosettePoint2[6] = 10;
        b.RosettePoint3[6] = 33;  // a gauge type 1 does not use
    }
    BoxParams& Box(int jh) { return ctx_.BoxTable[static_cast<size_t>(jh)]; }
    YbhForm& OpenRosettes() {
        auto dialog = std::make_unique<YbhForm>(ctx_, panel_);
        YbhForm& ref = *dialog;
        window_ = std::move(dialog);
        ref.show();
        return ref;
    }
    // This member hides the fixture's free function Type, which is why TypeInto has to qualify its
    // call.
    QComboBox* Type(int k) { return Find<QComboBox>(QStringLiteral("Combo1(%1)").arg(k)); }
    // gauge runs from 1 to 4, while k counts the groups from 0.
    QLineEdit* Field(int gauge, int k) {
        return Find<QLineEdit>(QStringLiteral("Text%1(%2)").arg(gauge).arg(k));
    }
    // index is the place in the list of working boxes: 0 is box 0 and 1 is box 3. The activated
    // signal is sent by hand because setCurrentIndex does not emit it.
    void ChooseBox(int index) {
        auto* boxes = Find<QComboBox>(QStringLiteral("jbjxCombo"));
        boxes->setCurrentIndex(index);
        emit boxes->activated(index);
    }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    void TypeInto(QLineEdit* field, const char* text) {
        // A real click comes first, as an operator would do; the form also takes the last clicked
        // field as the target of the point list.
        QTest::mouseClick(field, Qt::LeftButton);
        zt::test::Type(field, QString::fromLatin1(text));
    }
};

TEST_F(RosetteTest, OpensOnTheFirstWorkingBoxWithGreyUnusedFields) {
    OpenRosettes();
    auto* boxes = Find<QComboBox>(QStringLiteral("jbjxCombo"));
    ASSERT_EQ(boxes->count(), 2);
    EXPECT_EQ(boxes->itemText(1), QStringLiteral("4"));
    EXPECT_EQ(Find<QListWidget>(QStringLiteral("cdList"))->count(), 10);
    EXPECT_EQ(Type(0)->currentIndex(), 0);
    EXPECT_FALSE(Field(1, 0)->isEnabled());
    EXPECT_EQ(Field(1, 0)->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("zuhao(19)"))->text(), QStringLiteral("20"));
}

TEST_F(RosetteTest, LoadsTheStoredGroupsOfTheChosenBox) {
    // FirstPoint counts from 0: 2 is shown as point 3, and points 3 to 10 give eight items.
    Box(3).FirstPoint = 2;
    OpenRosettes();
    ChooseBox(1);
    EXPECT_EQ(Type(0)->currentText(), QStringLiteral("扇    形"));
    EXPECT_EQ(Field(4, 0)->text(), QStringLiteral("4"));
    EXPECT_EQ(Field(4, 0)->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(Type(6)->currentIndex(), 1);
    EXPECT_EQ(Field(2, 6)->text(), QStringLiteral("10"));
    EXPECT_EQ(Field(3, 6)->text(), QString());  // only the gauges of the type are shown
    EXPECT_FALSE(Field(3, 6)->isEnabled());
    auto* points = Find<QListWidget>(QStringLiteral("cdList"));
    ASSERT_EQ(points->count(), 8);
    EXPECT_EQ(points->item(0)->text(), QStringLiteral("3"));
}

// A type change greys the unused fields but leaves their text, and OK stores all four fields. That
// keeps 3 and 4 in group 1, but group 7 loses its 33, because its third field was loaded empty.
TEST_F(RosetteTest, ATypeChangeKeepsTheNumbersAndOkStoresThemAll) {
    OpenRosettes();
    ChooseBox(1);
    Type(0)->setCurrentIndex(1);
    emit Type(0)->activated(1);
    EXPECT_EQ(Field(4, 0)->text(), QStringLiteral("4"));
    EXPECT_FALSE(Field(3, 0)->isEnabled());
    EXPECT_FALSE(Field(4, 0)->isEnabled());
    EXPECT_EQ(Field(3, 0)->palette().color(QPalette::Base), QColor(192, 192, 192));
    Click("ComOK");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(Box(3).RosetteType[0], 1);
    EXPECT_EQ(Box(3).RosettePoint3[0], 3);
    EXPECT_EQ(Box(3).RosettePoint4[0], 4);
    EXPECT_EQ(Box(3).RosettePoint3[6], 0);  // the empty field of group 7
    // The closed form is still owned by window_, so its answer can be read. The cast holds because
    // OpenRosettes put a YbhForm there.
    EXPECT_TRUE(static_cast<YbhForm*>(window_.get())->Stored());
}

TEST_F(RosetteTest, TypeZeroEmptiesTheFields) {
    OpenRosettes();
    ChooseBox(1);
    // Only the signal is sent and the list itself keeps its old choice, so the form has to go by
    // the index in the signal.
    emit Type(0)->activated(0);
    for (int g = 1; g <= 4; ++g)
        EXPECT_EQ(Field(g, 0)->text(), QString()) << g;
}

TEST_F(RosetteTest, AnInvalidGroupIsNamedAndNothingIsStored) {
    OpenRosettes();
    // Type 4 uses four gauges. The fourth field stays empty and counts as 0, which is not a valid
    // point.
    emit Type(2)->activated(4);
    TypeInto(Field(1, 2), "1");
    TypeInto(Field(2, 2), "2");
    TypeInto(Field(3, 2), "3");
    const BoxParams before = Box(0);
    Click("ComOK");
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(panel_.messages.size(), 1u);
    EXPECT_EQ(panel_.messages[0].text, QStringLiteral("第3组应变花设置错误!"));
    EXPECT_EQ(panel_.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(panel_.messages[0].title.isEmpty());
    EXPECT_EQ(Box(0), before);
    // Apply leaves its button off until the next change.
    auto* apply = Find<QPushButton>(QStringLiteral("Command1"));
    Click("Command1");
    EXPECT_FALSE(apply->isEnabled());
    emit Type(5)->activated(0);
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(RosetteTest, AFieldThatHoldsNoNumberIsNamedWithTheRange) {
    OpenRosettes();
    emit Type(1)->activated(2);
    TypeInto(Field(1, 1), "1");
    // PointOfField would turn ab into 0, which fits only the general message; the separate check
    // for numbers makes it possible to name gauge 2.
    TypeInto(Field(2, 1), "ab");
    TypeInto(Field(3, 1), "3");
    const BoxParams before = Box(0);
    Click("ComOK");
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(panel_.messages.size(), 1u);
    EXPECT_EQ(panel_.messages[0].text,
              QStringLiteral("第2组应变花测点2输入非法，合理设置为1至60之间的测点号!"));
    EXPECT_EQ(panel_.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(Box(0), before);

    // An invalid group before it is named first, with the general message.
    emit Type(0)->activated(1);
    // Point 5 twice makes group 1 invalid, while group 2 still holds ab.
    TypeInto(Field(1, 0), "5");
    TypeInto(Field(2, 0), "5");
    Click("Command1");
    ASSERT_EQ(panel_.messages.size(), 2u);
    EXPECT_EQ(panel_.messages[1].text, QStringLiteral("第1组应变花设置错误!"));
}

TEST_F(RosetteTest, PointsComeFromTheListIntoTheLastClickedField) {
    OpenRosettes();
    auto* points = Find<QListWidget>(QStringLiteral("cdList"));
    auto clickPoint = [points](int row) {
        QListWidgetItem* item = points->item(row);
        QTest::mouseClick(points->viewport(), Qt::LeftButton, {},
                          points->visualItemRect(item).center());
    };
    clickPoint(4);  // no field clicked yet
    emit Type(1)->activated(1);
    EXPECT_EQ(Field(1, 1)->text(), QString());
    // This click makes gauge 2 of group 2 the target. Row 4 of the list is point 5, as the list
    // starts at point 1.
    QTest::mouseClick(Field(2, 1), Qt::LeftButton);
    clickPoint(4);
    EXPECT_EQ(Field(2, 1)->text(), QStringLiteral("5"));
    EXPECT_EQ(Field(1, 1)->text(), QString());
}

TEST_F(RosetteTest, SwitchingBoxesDropsEditsThatWereNotApplied) {
    OpenRosettes();
    ChooseBox(1);
    TypeInto(Field(1, 0), "7");
    ChooseBox(0);
    EXPECT_EQ(Type(0)->currentIndex(), 0);
    ChooseBox(1);
    // The fields are loaded again from the record, which an edit does not reach before Apply.
    EXPECT_EQ(Field(1, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(Box(3).RosettePoint1[0], 1);
}

TEST_F(RosetteTest, CancelAfterApplyReturnsToTheApply) {
    OpenRosettes();
    ChooseBox(1);
    TypeInto(Field(1, 0), "7");
    Click("Command1");
    EXPECT_EQ(Box(3).RosettePoint1[0], 7);
    TypeInto(Field(1, 0), "8");
    Click("Command1");
    EXPECT_EQ(Box(3).RosettePoint1[0], 8);
    TypeInto(Field(1, 0), "9");
    Click("ComCanel");
    // Cancel goes back to the second Apply, not to the 1 or the 7 before it.
    EXPECT_EQ(Box(3).RosettePoint1[0], 8);
    EXPECT_EQ(ctx_.WorkingBoxCount, 2);
}

TEST_F(RosetteTest, TheScrollBarShowsFiveRowsAtATime) {
    OpenRosettes();
    auto* scroll = Find<QScrollBar>(QStringLiteral("VScroll1"));
    // Twenty groups less the five on show leave 15 as the last scroll position; there, groups 15
    // to 19 take the places of 0 to 4.
    EXPECT_EQ(scroll->maximum(), 15);
    EXPECT_EQ(scroll->pageStep(), 5);
    EXPECT_TRUE(Type(4)->isVisible());
    EXPECT_FALSE(Type(5)->isVisible());
    const int top = Type(0)->y();
    const int pitch = Type(1)->y() - top;
    EXPECT_GT(pitch, Type(0)->height());  // a gap between the rows
    scroll->setValue(15);
    EXPECT_FALSE(Type(14)->isVisible());
    EXPECT_TRUE(Type(15)->isVisible());
    EXPECT_TRUE(Type(19)->isVisible());
    EXPECT_EQ(Type(15)->y(), top);
    EXPECT_EQ(Type(19)->y(), top + 4 * pitch);
    EXPECT_LE(Type(19)->geometry().bottom(), Find<QWidget>(QStringLiteral("Picture1"))->height());
}

TEST_F(RosetteTest, OkRewritesTheHeaderOfTheTestFileInUseOnly) {
    ctx_.TestFileName = ctx_.DefinedFile = Path(QStringLiteral("r.TST"));
    ctx_.AppState = AppStateCode::Browsing;
    ASSERT_TRUE(ctx_.WriteHeader(ctx_).status);
    OpenRosettes();
    ChooseBox(1);
    TypeInto(Field(1, 0), "7");
    Click("ComOK");
    AppContext reread;
    ASSERT_EQ(ReadTestHeader(reread, ctx_.TestFileName), TestFileStatus::Ok);
    EXPECT_EQ(reread.BoxTable[3].RosettePoint1[0], 7);

    // No test in use: an older file of that name keeps its header.
    const QByteArray old = [&] {
        // The file still has the header with 7; its bytes are kept to compare with at the end.
        QFile f(ctx_.TestFileName);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    // The file names stay set, and the state alone says that no test is in use. OK still stores 8
    // in the box record but must not touch the file.
    ctx_.AppState = AppStateCode::NoFile;
    OpenRosettes();
    ChooseBox(1);
    TypeInto(Field(1, 0), "8");
    Click("ComOK");
    EXPECT_EQ(Box(3).RosettePoint1[0], 8);
    QFile f(ctx_.TestFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

}  // namespace
}  // namespace zt::test
