/*
 * Builds a modal message box on the stack, shows the icon, title and program version in it, and
 * returns once the operator has closed it; nothing is kept between calls.
 */
#include "about_box.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>

namespace zt {

void ShowAboutBox(QWidget* parent) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("frmAbout"));
    box.setWindowTitle(QCoreApplication::translate("zt::AboutBox", "关于"));
    box.setIconPixmap(QIcon(QStringLiteral(":/zt4610/icons/app.svg")).pixmap(64, 64));
    box.setText(QCoreApplication::translate("zt::AboutBox", "<b>ZT4610静态应变测量系统</b>"));
    // The version is put in after translation, so a translated text has to keep the %1.
    box.setInformativeText(
        QCoreApplication::translate("zt::AboutBox",
                                    "版本 %1\n\n"
                                    "驱动同一条RS-232线路上的最多十六台应变采集箱，"
                                    "每台十个测点：查找机箱、参数设置、平衡、单次或定时采样，"
                                    "以应变、应力、应变花或测量值显示，并保存、浏览、绘图、"
                                    "导出和打印测试数据。")
            .arg(QCoreApplication::applicationVersion()));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

}  // namespace zt
