/*
 * Main window for the school values. It loads the tanmatu info and the school file, shows the
 * name, four count combos and the remarks, and writes them back on request. The constructor builds
 * and wires the widgets first, and FormCreate then fills them from the files. Any user edit sets
 * changed_ and enables the save button; saveSettings checks the shown values, writes them, and
 * clears both on success. unreadFile_ names a file while that file is being read, and saving is
 * refused while it is set.
 */
#include "mainform.h"

#include "common/launch.h"
#include "common/startup.h"
#include "common/formparts.h"
#include "common/storedfield.h"
#include "common/textrules.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/process.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace campuscfg {

namespace {

const QString kNoTanmatuMessage =
    QStringLiteral("Tavorの端末設定ファイルが見つかりません。端末設定メニューを起動します。");
const QString kNoSchoolFileMessage = QStringLiteral("学校設定ファイルが見つかりません！\n初期値を表示します。");

QComboBox* combo(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    // The combo is editable so a count not in the list can be typed, and NoInsert keeps typed text
    // out of the item list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // a typed count stays as typed
    box->addItems(items);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

// The selected item counts only while the combo shows its text: a value
// typed over it has no selected item.
ComboValue comboValue(const QComboBox* box)
{
    // Example: with item 3 selected and its text shown this gives {3, text}; after the user types
    // over it, it gives {-1, typed text}.
    const int index = box->currentIndex();
    const QString text = tavor::EditText(box);
    return {index >= 0 && box->itemText(index) == text ? index : -1, text};
}

void showCombo(QComboBox* box, const ComboValue& value)
{
    // Blocks the box's signals while the value is set from code.
    const QSignalBlocker blocker(box);
    // The index is set first because setting it replaces the edit text, so the text set afterwards
    // is what stays shown. Index -1 shows the text with no selection.
    box->setCurrentIndex(value.index);
    box->setEditText(value.text);
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    // The widgets must exist before FormCreate reads the shown defaults and fills the fields.
    buildWindow();
    plat::guarded([this] { FormCreate(); });
}

void TMainForm::buildWindow()
{
    QVBoxLayout* layout = tavor::SetUpMainWindow(this, kCaption);
    QWidget* central = centralWidget();
    auto* top = new QHBoxLayout;
    QLabel* title = tavor::TitleLabel(QStringLiteral("Tavor　学校設定"), central);
    LtanmatuNUM = tavor::Named(new QLabel(central), "LtanmatuNUM");
    top->addWidget(title);
    top->addStretch();
    top->addWidget(LtanmatuNUM);
    layout->addLayout(top);

    auto* box = new QGroupBox(QStringLiteral("学校情報："), central);
    auto* boxLayout = new QVBoxLayout(box);
    auto* explain = new QLabel(QStringLiteral("Tavorの基本情報を設定します。学校情報は、ネットワーク上の全ての端末から参照できるサーバーに保存されます。"),
                               box);
    explain->setWordWrap(true);
    boxLayout->addWidget(explain);
    auto* form = new QFormLayout;
    boxLayout->addLayout(form);

    Eschname = tavor::Named(new QLineEdit(box), "Eschname", QStringLiteral("学校名を入力します。"));
    auto* enter = new QLabel(QStringLiteral("エンター"), box);
    enter->setStyleSheet(QStringLiteral("QLabel { color: red; font-size: small; }"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Eschname, 1);
    nameRow->addWidget(enter);
    form->addRow(QStringLiteral("学校名："), nameRow);

    CBgakunen = tavor::Named(combo(kGakunenItems, box), "CBgakunen",
                      QStringLiteral("中高一貫校は 6、小中高一貫校は　12、を指定します。"));
    form->addRow(QStringLiteral("学年数："), CBgakunen);
    CBkumi = tavor::Named(combo(kKumiItems, box), "CBkumi", QStringLiteral("一つの学年の最大クラス数を入力します。"));
    form->addRow(QStringLiteral("クラス数："), CBkumi);
    CBgakki = tavor::Named(combo(kGakkiItems, box), "CBgakki",
                    QStringLiteral("1・2・3学期の構成は ３学期制、前期・後期の構成は ２学期制を指定します。"));
    form->addRow(QStringLiteral("学期構成："), CBgakki);
    CBzigen = tavor::Named(combo(kZigenItems, box), "CBzigen", QStringLiteral("１日の時限構成を設定します。"));
    auto* zigenRow = new QHBoxLayout;
    zigenRow->addWidget(CBzigen);
    zigenRow->addWidget(new QLabel(QStringLiteral("（　）内の数字は、午前時限＋午後時限です。"), box), 1);
    form->addRow(QStringLiteral("時限構成："), zigenRow);
    Ebikou = tavor::Named(new QLineEdit(box), "Ebikou", QStringLiteral("その他の学校の情報を入力します。"));
    form->addRow(QStringLiteral("備　考："), Ebikou);
    layout->addWidget(box);

    Bkousin = tavor::Named(new QPushButton(QStringLiteral("保存・更新"), central), "Bkousin",
                    QStringLiteral("表示の情報を保存します。"));
    // Stays disabled until markChanged, and saveSettings disables it again after a successful
    // write.
    Bkousin->setEnabled(false);
    BBclose = tavor::Named(new QPushButton(QStringLiteral("閉じる"), central), "BBclose");
    Lversion = tavor::Named(new tavor::LinkLabel(QStringLiteral("バージョン情報"), central), "Lversion");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Lversion);
    bottom->addStretch();
    bottom->addWidget(Bkousin);
    bottom->addWidget(BBclose);
    layout->addLayout(bottom);

    // Defaults go in before any connection is made. FormCreate later reads them back as the
    // starting values passed to ReadSchoolFile.
    showValues(SchoolValues{});
    using plat::guardedSlot;
    connect(Eschname, &QLineEdit::returnPressed, this, guardedSlot([this] { EschnameKeyPress(); }));
    connect(Ebikou, &QLineEdit::returnPressed, this, guardedSlot([this] { EbikouKeyPress(); }));
    // activated fires on a user's choice, even of the item already selected, but not on
    // setCurrentIndex from code; likewise textEdited ignores setText, so showValues never marks a
    // change.
    connect(CBgakunen, &QComboBox::activated, this, guardedSlot([this] { CBgakunenClick(); }));
    connect(CBkumi, &QComboBox::activated, this, guardedSlot([this] { CBkumiClick(); }));
    connect(CBgakki, &QComboBox::activated, this, guardedSlot([this] { CBgakkiClick(); }));
    connect(CBzigen, &QComboBox::activated, this, guardedSlot([this] { CBzigenClick(); }));
    // Any edit marks the change, confirmed with Enter or not.
    for (QLineEdit* edit : {Eschname, Ebikou, CBgakunen->lineEdit(), CBkumi->lineEdit(), CBgakki->lineEdit(),
                            CBzigen->lineEdit()})
        connect(edit, &QLineEdit::textEdited, this, guardedSlot([this] { markChanged(); }));
    connect(Bkousin, &QPushButton::clicked, this, guardedSlot([this] { BkousinClick(); }));
    connect(BBclose, &QPushButton::clicked, this, guardedSlot([this] { close(); }));
    connect(Lversion, &tavor::LinkLabel::clicked, this, guardedSlot([this] { LversionClick(); }));

    tavor::FitMainWindow(this, 640);
}

SchoolValues TMainForm::shownValues() const
{
    SchoolValues values;
    values.schname = tavor::EditText(Eschname);
    // Each combo reports its index only while that index's text is the one shown.
    values.gakunen = comboValue(CBgakunen);
    values.kumi = comboValue(CBkumi);
    values.gakki = comboValue(CBgakki);
    values.zigen = comboValue(CBzigen);
    values.bikou = tavor::EditText(Ebikou);
    return values;
}

void TMainForm::showValues(const SchoolValues& values)
{
    Eschname->setText(values.schname);
    showCombo(CBgakunen, values.gakunen);
    showCombo(CBkumi, values.kumi);
    showCombo(CBgakki, values.gakki);
    showCombo(CBzigen, values.zigen);
    Ebikou->setText(values.bikou);
}

void TMainForm::FormCreate()
{
    // A failed launch check shows the refusal and asks the application to end, but the rest of
    // FormCreate still runs.
    if (!tavor::LaunchCodeOk(tavor::kCampuscfgCode)) {
        plat::showMessage(tavor::StandaloneRefusedMessage());
        plat::requestEnd();
    }
    // A read that throws leaves its file named: the save is refused.
    unreadFile_ = tavor::kTanmatuPath;
    // LoadTanmatuInfo returning -1 counts as a failed load for LoadOrStartWriter, which is given
    // the kTermset writer and the missing-file message.
    tavor::LoadOrStartWriter([this] { return tavor::LoadTanmatuInfo(tanmatu_, work_) != -1; },
                             {tavor::kTermset, true, kNoTanmatuMessage, kNoTanmatuMessage}, this);
    if (tanmatu_.badDrive)
        plat::showMessage(tavor::BadDriveCurrentDriveMessage(*tanmatu_.badDrive));
    LtanmatuNUM->setText(tanmatu_.numberLabel());
    // The defaults shown by buildWindow are the base the school file is read into.
    SchoolValues values = shownValues();
    unreadFile_ = SchoolFilePath(tanmatu_.dataRoot);
    // -1 marks a missing school file. The notice waits for FormActivate so that it appears over
    // the window once shown.
    if (ReadSchoolFile(*unreadFile_, values, work_) == -1)
        schoolFileMissing_ = true;
    // Reached only when neither read threw, and clearing the name is what allows saving.
    unreadFile_.reset();
    showValues(values);
}

void TMainForm::FormActivate()
{
    // Shows the notice at most once, however often the window is shown.
    if (!schoolFileMissing_ || missingNoticeShown_)
        return;
    missingNoticeShown_ = true;
    plat::showMessage(kNoSchoolFileMessage);
}

void TMainForm::showEvent(QShowEvent* event)
{
    // The queued call lets FormActivate run from the event loop after show has returned.
    QMainWindow::showEvent(event);
    // The notice comes once the window is on the screen, whether or not it
    // ever becomes the active window.
    QMetaObject::invokeMethod(this, plat::guardedSlot([this] { FormActivate(); }), Qt::QueuedConnection);
}

void TMainForm::markChanged()
{
    // The flag and the button are set together, so the close check and the save button agree.
    changed_ = true;
    Bkousin->setEnabled(true);
}

void TMainForm::EschnameKeyPress() { markChanged(); }
void TMainForm::EbikouKeyPress() { markChanged(); }
void TMainForm::CBgakunenClick() { markChanged(); }
void TMainForm::CBkumiClick() { markChanged(); }
void TMainForm::CBgakkiClick() { markChanged(); }

void TMainForm::CBzigenClick()
{
    markChanged();
    // After a CBzigen choice, focus moves on to Ebikou.
    Ebikou->setFocus();
}

bool TMainForm::saveSettings()
{
    // The checks run in order: a file left unread, a value the file's encoding cannot store, then
    // a bad count. The first failure is shown and nothing is written.
    if (unreadFile_) {
        plat::showMessage(tavor::UnreadFileNotSavedMessage(*unreadFile_));
        return false;
    }
    const SchoolValues values = shownValues();
    const QString unstorable = UnstorableValue(values, work_.encoding);
    if (!unstorable.isEmpty()) {
        plat::showMessage(tavor::UnstorableFieldMessage(unstorable));
        return false;
    }
    const QString badCount = BadCountMessage(values);
    if (!badCount.isEmpty()) {
        plat::showMessage(badCount);
        return false;
    }
    // A write that guarded reports as failed returns false and leaves changed_ and the button set,
    // so the user can retry or is asked again on close.
    if (!plat::guarded([&] { WriteSchoolFile(SchoolFilePath(tanmatu_.dataRoot), values, work_); }))
        return false;
    plat::showMessage(kSavedMessage);
    Bkousin->setEnabled(false);
    changed_ = false;
    return true;
}

void TMainForm::BkousinClick()
{
    saveSettings();
}

bool TMainForm::FormCloseQuery()
{
    if (!changed_)
        return true;
    // Answering no lets the window close and drops the changes.
    if (!plat::askYesNo(QStringLiteral("学校情報が変更されています。変更を保存しますか?"),
                        QStringLiteral("更新の確認")))
        return true;
    // A save that did not happen keeps the window open, so the settings are not lost.
    return saveSettings();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // An ignored close event keeps the window open.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TMainForm::LversionClick()
{
    plat::showMessage(kVersionMessage);
}

} // namespace campuscfg
