// The suite's menu: one button for each program, which starts it from the
// program folder with its launch code.
#include "common/launch.h"
#include "common/textrules.h"
#include "platform/app.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {
struct MenuEntry {
    const char* program;
    const char* caption;
    int code;
};
} // namespace

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, QStringLiteral("Tavor メニュー"));
    const QString programFolder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programFolder);

    const MenuEntry entries[] = {
        {"carelog", "保健室利用記録 (carelog)", tavor::kCarelogCode},
        {"rostermk", "クラス名簿作成 (rostermk)", tavor::kRostermkCode},
        {"campuscfg", "学校設定 (campuscfg)", tavor::kCampuscfgCode},
        {"termset", "端末設定 (termset)", tavor::kTermsetCode},
        {"staffreg", "職員登録 (staffreg)", tavor::kStaffregCode},
    };

    QWidget window;
    window.setObjectName(QStringLiteral("MenuForm"));
    window.setWindowTitle(QStringLiteral("Tavor メニュー"));
    auto* layout = new QVBoxLayout(&window);
    for (const MenuEntry& entry : entries) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), &window);
        button->setObjectName(QStringLiteral("B") + QLatin1String(entry.program));
        button->setMinimumHeight(40);
        layout->addWidget(button);
        const QString program = QDir(programFolder).filePath(QLatin1String(entry.program));
        button->setEnabled(QFileInfo(program).isExecutable());
        const int code = entry.code;
        QObject::connect(button, &QPushButton::clicked, [program, programFolder, code] {
            QProcess::startDetached(program, {QString::number(code)}, programFolder);
        });
    }
    window.resize(320, 280);
    window.show();
    return app.exec();
}
