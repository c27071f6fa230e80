// The suite's menu: one button for each program, which starts it from the
// program folder with its launch code.
#include "common/launch.h"
#include "platform/app.h"
#include "platform/process.h"

#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {
struct MenuEntry {
    tavor::SuiteProgram program;
    QString caption;
};
} // namespace

int main(int argc, char** argv)
{
    plat::Application app(argc, argv, QStringLiteral("Tavor メニュー"));
    // The programs run from the program folder and find one another there.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    const MenuEntry entries[] = {
        {tavor::kCarelog, QStringLiteral("保健室利用記録 (carelog)")},
        {tavor::kRostermk, QStringLiteral("クラス名簿作成 (rostermk)")},
        {tavor::kCampuscfg, QStringLiteral("学校設定 (campuscfg)")},
        {tavor::kTermset, QStringLiteral("端末設定 (termset)")},
        {tavor::kStaffreg, QStringLiteral("職員登録 (staffreg)")},
    };

    QWidget window;
    window.setObjectName(QStringLiteral("MenuForm"));
    window.setWindowTitle(QStringLiteral("Tavor メニュー"));
    auto* layout = new QVBoxLayout(&window);
    for (const MenuEntry& entry : entries) {
        auto* button = new QPushButton(entry.caption, &window);
        button->setObjectName(QStringLiteral("B") + entry.program.exeName.section(QLatin1Char('.'), 0, 0));
        button->setMinimumHeight(40);
        layout->addWidget(button);
        // A program that is not in the program folder cannot be started.
        button->setEnabled(!plat::siblingExecutable(entry.program.exeName).isEmpty());
        const tavor::SuiteProgram program = entry.program;
        // The menu starts the program on its own and stays open.
        QObject::connect(button, &QPushButton::clicked, &window, plat::guardedSlot([program] {
            plat::startSiblingReplacing(program.exeName, program.launchCode);
        }));
    }
    window.resize(320, 280);
    return plat::runMainWindow(&window);
}
