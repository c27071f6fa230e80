/*
 * Builds the terminal set-up window and keeps state_ as the single copy of the settings it shows.
 * FormCreate reads the local terminal file into state_ and shows it through showState. The check
 * box and the drive list write into state_ as the user changes them. Both update buttons go
 * through saveTanmatuFile, which first takes the shown number and drive into state_, then writes
 * the terminal file and, for the number button, the registry line as well. unread_ stops every
 * save when the start-up read did not complete.
 */
#include "mainform.h"

#include "common/launch.h"
#include "common/linefile.h"
#include "common/formparts.h"
#include "common/storedfield.h"
#include "common/tanmatu.h"
#include "common/textrules.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace termset {

using plat::guardedSlot;

namespace {

QLabel* textLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Word wrap lets the long instruction texts fit the window width.
    label->setWordWrap(true);
    return label;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    buildWindow();
    // FormCreate runs after buildWindow because it fills the widgets built there.
    plat::guarded([this] { FormCreate(); });
}

void TMainForm::buildWindow()
{
    QVBoxLayout* layout = tavor::SetUpMainWindow(this, kCaption);
    QWidget* central = centralWidget();
    layout->addWidget(tavor::TitleLabel(QStringLiteral("Tavor処理の端末設定"), central));
    layout->addWidget(textLabel(QStringLiteral("端末情報："), central));
    layout->addWidget(textLabel(
        QStringLiteral("このコンピュータの端末番号と、Tavorのデータにアクセスする為のドライブ情報を設定します。"
                       "この設定は、ご使用のコンピュータのＣ：ドライブに保存・参照されます。"),
        central));

    // The data drive.
    auto* driveBox = new QGroupBox(QStringLiteral("データドライブ："), central);
    auto* driveLayout = new QGridLayout(driveBox);
    // The label shows kDesignDriveText until showState puts in the text read at start-up.
    Ldatadrive = tavor::Named(new QLabel(kDesignDriveText, driveBox), "Ldatadrive");
    Ldatadrive->setStyleSheet(QStringLiteral("QLabel { color: blue; background: white; padding: 2px; }"));
    CBdatadrive = tavor::Named(new QCheckBox(kNoDriveNameText, driveBox), "CBdatadrive",
                        QStringLiteral("Tavor管理者から指示がない限り、「ドライブ名を使用しない」にチェックを付けて運用して下さい。"));
    DCBdatadrive = tavor::Named(new QComboBox(driveBox), "DCBdatadrive",
                         QStringLiteral("ドライブ名を指定する場合は、Tavor管理者の指示に従って下さい。"));
    DCBdatadrive->setMinimumContentsLength(16);
    DCBdatadrive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BkousinDrive = tavor::Named(new QPushButton(QStringLiteral("データドライブ更新・登録"), driveBox), "BkousinDrive",
                         QStringLiteral("ドライブ情報を変更した時は、このボタンをクリックして、情報を更新して下さい。"));
    driveLayout->addWidget(Ldatadrive, 0, 0, 1, 2);
    driveLayout->addWidget(CBdatadrive, 1, 0);
    driveLayout->addWidget(DCBdatadrive, 1, 1);
    driveLayout->addWidget(BkousinDrive, 1, 2);
    driveLayout->addWidget(textLabel(QStringLiteral("データをサーバーのTavorドライブに配置する場合は、ドライブ名の指定は不要です。"), driveBox),
                           2, 0, 1, 3);
    driveLayout->addWidget(
        textLabel(QStringLiteral("データをTavorドライブ以外に配置する場合は、「ドライブ名を使用しない」のチェックをはずして、"
                                 "ドライブ名を指定してください。"),
                  driveBox),
        3, 0, 1, 3);
    auto* red = textLabel(QStringLiteral("特に理由が無ければ、「ドライブ名を使用しない」で運用して下さい。"), driveBox);
    red->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    driveLayout->addWidget(red, 4, 0, 1, 3);
    layout->addWidget(driveBox);

    // The terminal number.
    auto* numberBox = new QGroupBox(QStringLiteral("端末番号："), central);
    auto* numberLayout = new QGridLayout(numberBox);
    const QString getHint =
        QStringLiteral("端末番号を設定する場合は、このボタンをクリックして、登録する番号を取得して下さい。");
    EtanmatuNUM = tavor::Named(new QLineEdit(QStringLiteral("0"), numberBox), "EtanmatuNUM", getHint);
    tavor::InputMethodOff(EtanmatuNUM);
    EtanmatuNUM->setMaximumWidth(120);
    BgetTanmatuNum = tavor::Named(new QPushButton(QStringLiteral("端末番号取得"), numberBox), "BgetTanmatuNum", getHint);
    BkousinTanmatu = tavor::Named(new QPushButton(QStringLiteral("端末番号更新・登録"), numberBox), "BkousinTanmatu",
                           QStringLiteral("端末情報を変更した時は、このボタンをクリックして、情報を更新して下さい。"));
    numberLayout->addWidget(EtanmatuNUM, 0, 0);
    numberLayout->addWidget(BgetTanmatuNum, 0, 1);
    numberLayout->addWidget(BkousinTanmatu, 0, 2);
    numberLayout->addWidget(
        textLabel(QStringLiteral("端末番号は＜端末番号取得＞ボタンをクリックして、重複しない番号を取得して下さい。"), numberBox),
        1, 0, 1, 3);
    layout->addWidget(numberBox);

    BBclose = tavor::Named(new QPushButton(QStringLiteral("閉じる"), central), "BBclose");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BBclose);
    layout->addLayout(bottom);

    // The list is filled before FormCreate's showState, so the read drive can be selected in it.
    fillDriveList();
    connect(CBdatadrive, &QCheckBox::toggled, this, guardedSlot([this] { CBdatadriveClick(); }));
    // Only a drive that the user picks counts: filling the list changes nothing.
    connect(DCBdatadrive, &QComboBox::activated, this, guardedSlot([this] { DCBdatadriveChange(); }));
    connect(BgetTanmatuNum, &QPushButton::clicked, this, guardedSlot([this] { BgetTanmatuNumClick(); }));
    connect(BkousinDrive, &QPushButton::clicked, this, guardedSlot([this] { BkousinDriveClick(); }));
    connect(BkousinTanmatu, &QPushButton::clicked, this, guardedSlot([this] { BkousinTanmatuClick(); }));
    connect(BBclose, &QPushButton::clicked, this, guardedSlot([this] { close(); }));
    tavor::FitMainWindow(this, 600);
}

void TMainForm::fillDriveList()
{
    for (const QString& letter : plat::driveLetters()) {
        // Each item shows "X: [folder]" and carries the bare letter as its data, which
        // shownDriveLetter and findData use.
        DCBdatadrive->addItem(QStringLiteral("%1: [%2]").arg(letter, plat::driveFolder(letter.at(0))),
                              letter);
    }
    const int current = DCBdatadrive->findData(plat::currentDriveLetter());
    // With no match the first item is selected. With an empty list nothing is selected, and
    // shownDriveLetter then returns "".
    DCBdatadrive->setCurrentIndex(current >= 0 ? current : 0);
}

void TMainForm::showState()
{
    {
        // Blocking keeps setChecked from running CBdatadriveClick, which would overwrite dataRoot
        // and the drive label that were just read.
        const QSignalBlocker blocker(CBdatadrive);
        CBdatadrive->setChecked(state_.noDriveName);
    }
    Ldatadrive->setText(state_.driveLabel);
    DCBdatadrive->setVisible(!state_.noDriveName);
    // When the read letter is not in the list, the selection made by fillDriveList stays.
    const int shown = DCBdatadrive->findData(state_.driveLetter.toUpper());
    if (shown >= 0)
        DCBdatadrive->setCurrentIndex(shown);
    EtanmatuNUM->setText(state_.tanmatuNum);
}

QString TMainForm::shownDriveLetter() const
{
    return DCBdatadrive->currentData().toString();
}

void TMainForm::FormCreate()
{
    if (!tavor::LaunchCodeOk(tavor::kTermsetCode)) {
        plat::showMessage(tavor::StandaloneRefusedMessage());
        plat::requestEnd();
    }
    // If ReadTanmatuFile throws, unread_ stays true and saveTanmatuFile refuses to overwrite the
    // file.
    unread_ = true; // until the read below has run to its end
    ReadTanmatuFile(state_);
    unread_ = false;
    // With a newly created file the number is still the default "0", so once the state is shown a
    // free number is fetched from the registry in its place.
    if (state_.createdDefaults)
        plat::showMessage(kDefaultsCreatedMessage);
    if (state_.badDrive)
        plat::showMessage(tavor::BadDriveMessage(*state_.badDrive) + QLatin1Char('\n') + kPickDriveText);
    showState();
    if (state_.createdDefaults)
        showFreeNumber();
}

void TMainForm::showFreeNumber()
{
    // GetFreeTanmatuNum gives -1 when the registry is missing and -2 when it is empty. Both show
    // the message and put 0 in the edit. Registry lines "0,PC1" and "1,PC2" give 2.
    int32_t n = GetFreeTanmatuNum(state_.dataRoot);
    if (n < 0) {
        plat::showMessage(kTerminalZeroMessage);
        n = 0;
    }
    EtanmatuNUM->setText(QString::number(n));
}

void TMainForm::CBdatadriveClick()
{
    state_.noDriveName = CBdatadrive->isChecked();
    // The registry lies where the terminal file will say the data lies.
    state_.dataRoot = state_.noDriveName ? QString() : tavor::DataRootOfDrive(state_.driveLetter);
    // The label follows the box right away; the drive list is hidden while the box is ticked.
    Ldatadrive->setText(state_.noDriveName ? kNoDriveNameTicked : kPickDriveText);
    DCBdatadrive->setVisible(!state_.noDriveName);
}

void TMainForm::DCBdatadriveChange()
{
    const QString letter = shownDriveLetter();
    // An empty letter means nothing is selected, and state_ is left unchanged.
    if (letter.isEmpty())
        return;
    state_.driveLetter = letter;
    // Picking D gives dataRoot "D:" and the label "D: ドライブに配置".
    state_.dataRoot = letter + QLatin1Char(':');
    Ldatadrive->setText(DrivePlacedText(letter));
}

void TMainForm::BgetTanmatuNumClick()
{
    showFreeNumber();
}

bool TMainForm::takeWindowForSave()
{
    const QString number = tavor::EditText(EtanmatuNUM);
    // The number is stored only if it reads back unchanged in ANSI, so a text that the file cannot
    // hold is refused before anything is written.
    if (!tavor::ReadsBackAsField(number, tavor::Encoding::Ansi)) {
        plat::showMessage(tavor::UnstorableFieldMessage(QStringLiteral("端末番号")));
        return false;
    }
    state_.tanmatuNum = number;
    // The box is read again so the saved choice is the one shown on screen.
    state_.noDriveName = CBdatadrive->isChecked();
    if (!state_.noDriveName && state_.driveLetter.isEmpty()) {
        // No drive read or picked yet: the drive that the list shows is meant.
        if (shownDriveLetter().isEmpty()) {
            plat::showMessage(kDesignDriveText);
            return false;
        }
        // Adopts the shown drive as if it had been picked, setting driveLetter, dataRoot and the
        // label.
        DCBdatadriveChange();
    }
    return true;
}

void TMainForm::saveTanmatuFile(bool regist)
{
    // Checked before anything is taken from the window, so a refused save changes neither state_
    // nor the files.
    if (unread_) {
        plat::showMessage(tavor::UnreadFileNotSavedMessage(tavor::kTanmatuPath));
        return;
    }
    if (!takeWindowForSave())
        return;
    const int32_t written = WriteTanmatuFile(state_.noDriveName, state_.driveLetter, state_.tanmatuNum);
    // The registry line is written whatever the terminal file's result was, and the message
    // reports only the terminal file.
    if (regist)
        RegistTanmatuList(state_.dataRoot, state_.tanmatuNum);
    plat::showMessage(written == 0 ? kUpdatedMessage : kNotUpdatedMessage);
}

void TMainForm::BkousinDriveClick()
{
    saveTanmatuFile(false);
}

void TMainForm::BkousinTanmatuClick()
{
    saveTanmatuFile(true);
}

} // namespace termset
