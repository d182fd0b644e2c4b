#include "model/gbk_text.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(GbkText, FixedFieldsCutPadAndNeverSplitACharacter) {
    struct Case {
        QString text;
        int width;
        QByteArray field;
    };
    const Case cases[] = {
        {QStringLiteral("με"), 5, QByteArray("\xA6\xCC\xA6\xC5 ")},
        {QStringLiteral("abc"), 5, QByteArray("abc  ")},
        {QStringLiteral("abcdefg"), 5, QByteArray("abcde")},
        {QStringLiteral("a应变"), 4, QByteArray("a\xD3\xA6 ")},  // 变 would not fit whole
        {QStringLiteral("应变片"), 5, QByteArray("\xD3\xA6\xB1\xE4 ")},
        {QString(), 3, QByteArray("   ")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToFixedGbk(c.text, c.width), c.field) << c.text.toStdString();
    }
}

TEST(GbkText, ReadingTrimsAndSurvivesForeignBytes) {
    EXPECT_EQ(FromFixedGbk(" \xBC\xD3\xD4\xD8 1  ", 9), QStringLiteral("加载 1"));
    EXPECT_EQ(FromFixedGbk("ab\0zz", 5), QStringLiteral("ab"));
    const QString broken = FromFixedGbk("\xFF\x80x", 3);
    EXPECT_TRUE(broken.endsWith('x'));
    EXPECT_EQ(EncodeGbk(QStringLiteral("😀a")), QByteArray("?a"));
    EXPECT_EQ(DecodeGbk(EncodeGbk(QStringLiteral("静态应变测量"))), QStringLiteral("静态应变测量"));
}

TEST(GbkText, AHalfCharacterAtTheEndOfAFieldIsDropped) {
    // Old writers cut at the width, also inside a character: no replacement mark shows.
    const QByteArray cut = EncodeGbk(QStringLiteral("一二三四五六七八九十加")).left(21);
    EXPECT_EQ(FromFixedGbk(cut.constData(), 21), QStringLiteral("一二三四五六七八九十"));
    EXPECT_EQ(FromFixedGbk("ab\xBC\0\0", 5), QStringLiteral("ab"));
}

TEST(GbkText, OnlyTextsThatComeBackWholeAreHeld) {
    EXPECT_TRUE(GbkCanHold(QStringLiteral("/home/试验员/梁A ёлка αβ.TST")));
    EXPECT_FALSE(GbkCanHold(QStringLiteral("/tmp/\U0001F600.TST")));
    EXPECT_FALSE(GbkCanHold(QStringLiteral("/tmp/한국어")));
    EXPECT_TRUE(GbkCanHold(QStringLiteral("a?b")));  // a real '?' is no loss
}

TEST(GbkText, NoteOfExactlyTheWidthIsKeptWhole) {
    const QString note = QStringLiteral("一二三四五六七八九十a");  // 21 bytes
    FixedText<21> field;
    field.setText(note);
    EXPECT_EQ(field.text(), note);
    field.setText(note + "b");
    EXPECT_EQ(field.text(), note);
}

// A run of fields converted at once gives what each field gives alone: the NUL between
// two fields must neither join a half character to the next field nor be lost.
TEST(GbkText, ARunOfFieldsConvertsAsEachFieldAlone) {
    constexpr int kWidth = 6;
    const QByteArray fields[] = {
        QByteArray("abc\0\0\0", kWidth),            // ASCII, then NULs
        QByteArray("\xBC\xD3\xD4\xD8 1", kWidth),   // 加载 1, the whole width
        QByteArray("ab\xBC\0zz", kWidth),           // a lead byte before the NUL
        QByteArray("abcde\xBC", kWidth),            // a lead byte at the end of the width
        QByteArray("\x80\xFF\x81\x20x\0", kWidth),  // no GBK, a bad second byte
        QByteArray("\0\xBC\xD3xyz", kWidth),        // empty: nothing behind the NUL counts
    };
    std::vector<const char*> run;
    QString alone;
    for (const QByteArray& field : fields) {
        run.push_back(field.constData());
        alone += DecodeGbk(field.left(static_cast<qsizetype>(qstrnlen(field, kWidth)))) + QChar(0);
    }
    EXPECT_EQ(DecodeGbkFields(run, kWidth), alone);

    const QString texts[] = {QStringLiteral("abc"),         QStringLiteral("加载一级"),
                             QStringLiteral("\U0001F600a"), QString(),
                             QStringLiteral("ёлка αβ"),     QString(QChar(0xD800)) + u'x',
                             QStringLiteral("한")};
    std::vector<QStringView> views;
    QByteArray each;
    for (const QString& text : texts) {
        views.push_back(text);
        each += EncodeGbk(text) + '\0';
    }
    EXPECT_EQ(EncodeGbkTexts(views), each);
}

}  // namespace
}  // namespace zt
