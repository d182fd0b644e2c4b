// A file named on the command line or handed over by a later start: opened as the open
// command opens what its dialog gave, and only once no box operation is in the way.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "main_fixture.h"
#include "model/test_file.h"

namespace zt::test {
namespace {

using OutsideFile = MainWindowTest;

TEST_F(OutsideFile, OpensAsTheOpenCommandWould) {
    AddBox(0);
    Start();
    const QString path = MakeTestFile("b.TST", {0, 3}, 12);
    window->OpenFileFromOutside(path);
    EXPECT_TRUE(panel->messages.empty()) << panel->LastText().toStdString();
    EXPECT_EQ(ctx.AppState, AppStateCode::Browsing);
    EXPECT_EQ(ctx.DefinedFile, path);
    EXPECT_EQ(ctx.TestFileName, path);
    EXPECT_EQ(ctx.CurrentSampleNo, 12);
    EXPECT_EQ(ctx.WorkingBoxCount, 2);  // the file's boxes, not the line's
    EXPECT_EQ(window->WindowCaption(), QStringLiteral("ZT4610静态应变测量系统 [%1]").arg(path));
    EXPECT_EQ(settings->RecentFiles().value(0), path);
    EXPECT_EQ(QDir::currentPath(), QFileInfo(path).absolutePath());
    EXPECT_TRUE(dialogs.titles.isEmpty());  // no dialog was asked
}

TEST_F(OutsideFile, WhatTheOpenDialogWouldNotGiveIsRefusedWithItsName) {
    AddBox(0);
    Start();
    const QString empty = MakeTestFile("empty.TST", {0}, 0);
    QFile damaged(Path(QStringLiteral("damaged.TST")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(300, 'x'));
    damaged.close();
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {Path(QStringLiteral("gone.TST")),
         QStringLiteral("指定的文件已不存在，无法打开\r") + Path(QStringLiteral("gone.TST"))},
        {dir_.path(), QStringLiteral("指定的文件已不存在，无法打开\r") + dir_.path()},
        {damaged.fileName(), QStringLiteral("读文件错误！")},
        {empty, QStringLiteral("该文件为空，无任何采样数据！")},
    };
    for (const auto& c : cases) {
        panel->messages.clear();
        window->OpenFileFromOutside(c.path);
        EXPECT_EQ(panel->LastText(), c.message) << c.path.toStdString();
        EXPECT_EQ(ctx.AppState, AppStateCode::NoFile) << c.path.toStdString();
        EXPECT_EQ(ctx.WorkingBoxCount, 1) << c.path.toStdString();
    }
}

TEST_F(OutsideFile, AFileGivenAtStartWaitsForTheStartUpSearch) {
    // Opened before the search, the file's boxes would be replaced by the line's when
    // the search ends, and the search would run in the browsing state.
    AddBox(0);
    Build();
    const QString path = MakeTestFile("b.TST", {2, 3}, 4);
    window->OpenFileFromOutside(path);
    EXPECT_EQ(ctx.AppState, AppStateCode::NoFile);
    Start();
    EXPECT_TRUE(panel->messages.empty()) << panel->LastText().toStdString();
    EXPECT_EQ(ctx.AppState, AppStateCode::Browsing);
    EXPECT_EQ(ctx.TestFileName, path);
    EXPECT_EQ(ctx.WorkingBoxCount, 2);
    EXPECT_EQ(ctx.WorkingBoxes[0], 3);
    EXPECT_FALSE(line.Log().empty());  // the search has run
}

TEST_F(OutsideFile, AFileHandedOverWhileBusyIsOpenedWhenTheNextOperationEnds) {
    AddBox(0);
    Start();
    const QString path = MakeTestFile("b.TST", {0}, 2);
    ctx.BusyFlag = true;
    window->UpdateCommandState();
    window->OpenFileFromOutside(path);
    EXPECT_EQ(ctx.AppState, AppStateCode::NoFile);  // the open command is not available
    ctx.BusyFlag = false;
    window->UpdateCommandState();
    panel->ports.push_back({true, 1});
    window->FindBoxesCommand();
    EXPECT_EQ(ctx.AppState, AppStateCode::Browsing);
    EXPECT_EQ(ctx.TestFileName, path);
}

}  // namespace
}  // namespace zt::test
