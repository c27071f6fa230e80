/*
 * Builds one vertical layout in two parts. The CSV part shows the file layouts, a choice between
 * importing with or without IDs, and the run button. The Arkivo part holds the drive list, the
 * label of the drive in use, the school number, the scan link and the close link. The panel only
 * reports clicks as signals, and the window reads the choices back through csvLayout(),
 * arkivoDrive() and schoolNumber(). A drive takes effect in two steps: picking an entry emits
 * driveChosen(), then the window calls takeChosenDrive(), which copies the letter into the label
 * that arkivoDrive() reads.
 */
#include "seitoimportpanel.h"

#include "panelparts.h"

#include "common/formparts.h"
#include "common/linklabel.h"
#include "platform/app.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rostermk {

namespace {
// The drive label shows this until a drive is taken, and arkivoDriveChosen() compares against it.
const QString kNoDrive = QStringLiteral("--");
const QString kSelectFileHint =
    QStringLiteral("クリックすると、ファイルオープンダイアログが表示されます。インポートで使用するファイルを指定して下さい。");
} // namespace

SeitoImportPanel::SeitoImportPanel(QWidget* parent) : QFrame(parent)
{
    OverlayPanel(this, "PseitoMeibo");
    // The layout is installed on the panel here. Both build functions fetch it back through
    // layout(), so they must run after this line, and their order puts the CSV part above the
    // Arkivo part.
    auto* v = new QVBoxLayout(this);
    v->setSpacing(3);
    buildCsvPart();
    buildArkivoPart();
}

void SeitoImportPanel::buildCsvPart()
{
    // The cast relies on the layout being the QVBoxLayout the constructor installed.
    auto* v = static_cast<QVBoxLayout*>(QWidget::layout());
    v->addWidget(BoldLabel(QStringLiteral("クラス名簿にインポートできるファイルの形式"), this));
    AddFileFormat(v, this, QStringLiteral("生徒ID，年，組，席，生徒氏名，，"),
                  {QStringLiteral("20190001，1，1，1，青葉　太郎"), QStringLiteral("20190002，1，1，2，青葉　花子"),
                   QStringLiteral("20190003，1，1，3，青葉　次郎")});
    RBidari = tavor::Named(new QRadioButton(QStringLiteral("IDありでインポート"), this), "RBidari",
                           QStringLiteral("インポートするデータに生徒ID番号を含めます。通常この形式でインポートするのは、既に生徒個人のID番号が確定している在校生の「学年進行」の時です。"));
    // The two radio buttons share a parent, so Qt's auto-exclusivity makes them one choice, and
    // importing with IDs starts checked.
    RBidari->setChecked(true);
    v->addWidget(RBidari);
    v->addWidget(MakeLabel(QStringLiteral("生徒ID＝西暦４桁＋４桁番号"), this));
    v->addWidget(WrappedLabel(QStringLiteral("インポートに使用するのは、先頭から５項目だけです。６項目目以降にデータがあっても、無視します。"),
                              this));
    v->addWidget(WrappedLabel(QStringLiteral("生徒IDをインポート時に自動発番する場合は、先頭の生徒IDデータは不要です。その場合のデータ形式は次のようになります。（5項目目以降のデータは無視します。）"),
                              this));
    v->addWidget(MakeLabel(QStringLiteral("生徒IDは、先頭データからの連番になります。"), this));
    AddFileFormat(v, this, QStringLiteral("年，組，席，生徒氏名，，"),
                  {QStringLiteral("1，1，1，青葉　太郎"), QStringLiteral("1，1，2，青葉　花子"),
                   QStringLiteral("1，1，3，青葉　次郎")});
    RBidnasi = tavor::Named(new QRadioButton(QStringLiteral("IDなしでインポート"), this), "RBidnasi",
                            QStringLiteral("インポートするデータに、生徒ID番号を含めません。この形式でインポートするのは、生徒を新規登録（通常は1年生）時、データ順にID番号を自動発行して登録する場合です。在学生でも、新たにID番号を自動発行する場合は、この形式でインポートして下さい。"));
    v->addWidget(RBidnasi);
    // The button is kept only as a local, since it only emits runClicked().
    auto* run = NamedButton(QStringLiteral("インポート実行"), this, "BinportSeito", kSelectFileHint);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(run);
    runRow->addWidget(WrappedLabel(QStringLiteral("インポートするデータファイルは、実行前にExcel等で正しい形式に成形しておいて下さい。（CSV形式）"),
                                   this),
                      1);
    v->addLayout(runRow);
    connect(run, &QPushButton::clicked, this, plat::guardedSlot([this] { emit runClicked(); }));
}

void SeitoImportPanel::buildArkivoPart()
{
    auto* v = static_cast<QVBoxLayout*>(QWidget::layout());
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    v->addWidget(line);

    auto* scan = tavor::Named(new tavor::LinkLabel(QStringLiteral("Arkivoからインポート"), this), "LinportFromArk",
                              QStringLiteral("Arkivoの生徒データからインポートする場合は、下のドライブリストでArkivoセットアップドライブを指定後、のリンクをクリックして下さい。"));
    DCBarkivo = tavor::Named(new QComboBox(this), "DCBarkivo",
                             QStringLiteral("Arkivoを運用している場合は、Arkivoに登録した生徒情報から、生徒名簿を作成する事ができます。"));
    DCBarkivo->setMinimumContentsLength(20);
    DCBarkivo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The label, not the combo box, holds the drive in use, and it starts at "--".
    LarkDrv = tavor::Named(MakeLabel(kNoDrive, this, "QLabel { color: blue; font-weight: bold; }"), "LarkDrv");
    EarkScl = tavor::Named(new QLineEdit(this), "EarkScl", QStringLiteral("Arkivoで使用している3桁の学校番号を入力して下さい。"));
    EarkScl->setMaximumWidth(60);
    tavor::InputMethodOff(EarkScl); // a number
    // The hints ask input methods for digits and Latin letters only; the text itself is not
    // checked here.
    EarkScl->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhLatinOnly);

    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(scan);
    driveRow->addSpacing(12);
    driveRow->addWidget(DCBarkivo, 1);
    driveRow->addWidget(LarkDrv);
    v->addLayout(driveRow);
    v->addWidget(WrappedLabel(QStringLiteral("ドライブリストにArkivoのセットアップ場所を指定するには、予めArkivo共有フォルダーにネットワークドライブ名を割り当てる必要があります。"),
                              this));
    auto* schoolRow = new QHBoxLayout;
    schoolRow->addWidget(MakeLabel(QStringLiteral("Arkivo学校番号："), this));
    schoolRow->addWidget(EarkScl);
    schoolRow->addStretch();
    auto* close = tavor::Named(new tavor::LinkLabel(QStringLiteral("このパネルを閉じる"), this), "LclosePseito");
    schoolRow->addWidget(close);
    v->addLayout(schoolRow);

    // The list is filled before the connections, and activated fires only on a user's pick, so
    // filling never emits driveChosen().
    fillDrives();
    connect(scan, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { emit arkivoScanClicked(); }));
    // Only a drive that the user picks counts: filling the list changes nothing.
    connect(DCBarkivo, &QComboBox::activated, this, plat::guardedSlot([this] { emit driveChosen(); }));
    connect(close, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { emit closeClicked(); }));
}

void SeitoImportPanel::fillDrives()
{
    DCBarkivo->clear();
    for (const QString& letter : plat::driveLetters())
        DCBarkivo->addItem(QStringLiteral("%1: [%2]").arg(letter, plat::driveFolder(letter.at(0))), letter);
    // With index -1 no entry is current, so currentData() stays empty until the user picks one.
    DCBarkivo->setCurrentIndex(-1);
}

CsvLayout SeitoImportPanel::csvLayout() const
{
    // RBidnasi is not read; anything other than RBidari checked counts as WithoutIds.
    return RBidari->isChecked() ? CsvLayout::WithIds : CsvLayout::WithoutIds;
}

QString SeitoImportPanel::arkivoDrive() const { return LarkDrv->text(); }

// Once a drive has been taken this stays true, since fillDrives() does not reset the label.
bool SeitoImportPanel::arkivoDriveChosen() const { return LarkDrv->text() != kNoDrive; }

QString SeitoImportPanel::schoolNumber() const { return tavor::EditText(EarkScl); }

void SeitoImportPanel::takeChosenDrive()
{
    const QString letter = DCBarkivo->currentData().toString();
    // With no entry current there is no letter, and nothing changes.
    if (letter.isEmpty())
        return;
    // Taking a drive also switches the CSV choice back to importing with IDs.
    RBidari->setChecked(true);
    // A letter "Z" is shown as "Z:".
    LarkDrv->setText(letter + u':');
}

} // namespace rostermk
