/*
 * Builds the widgets of the visit-entry tab and moves a VisitEntry between them and the form.
 * build() must run first: it stores the tab page, which every section builder and placeOver use,
 * lays the sections out in a two-column grid, and creates the pop-up panels as children of that
 * page. buildPtouroku is the one builder that takes its own parent, so its button row can sit
 * outside the page. show() writes every field of an entry into the widgets, and readInput() reads
 * back the ones the nurse can edit. showMode() recolours the mode line, and placeOver() positions
 * a pop-up panel over the widget it belongs to.
 */
#include "visittab.h"

#include "designateddatepanel.h"
#include "draftpanel.h"
#include "entrycheckpanel.h"
#include "formkit.h"
#include "historysearchpanel.h"
#include "modetable.h"
#include "onelinelabel.h"
#include "recordpinpanel.h"

#include "common/textrules.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace carelog {

namespace {

const QColor kValueColour(0x00, 0x00, 0x80); // navy
// Text colour of the mode line; showMode sets it together with the mode's own background colour.
const QColor kModeTextColour(Qt::white);

const QString kTimeNowHint = QStringLiteral("現在の時刻を、時刻データとして表示します。");
const QString kTimeResetHint = QStringLiteral("表示されている時刻データをﾘｾｯﾄします。");
const QString kEidHint = QStringLiteral(
    "年組席番号は、５桁（ＮＫＫＳＳ・例：１０２０５／１年２組５席）で、学籍番号（生徒ＩＤ）は、８桁"
    "（例：２０１９００１２／２０１９年度入学生１２番）で入力して下さい。");

// Each section of the form is a named frame drawn with the styled panel shape.
QFrame* panel(const char* name, QWidget* parent)
{
    auto* frame = Named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// A value the form shows, in navy.
QLabel* value(const char* name, QWidget* parent, int minWidth = 0)
{
    // A minWidth of 0 leaves the label's own minimum width as it is.
    auto* label = Named(new OneLineLabel(parent), name);
    setColours(label, kValueColour);
    if (minWidth > 0)
        label->setMinimumWidth(minWidth);
    return label;
}

// A button as narrow as its caption ("ﾘｾｯﾄ", "現").
QPushButton* smallButton(const QString& caption, const char* name, QWidget* parent, const QString& hint = {})
{
    QPushButton* b = plainButton(caption, name, parent, hint);
    // The fixed width is the caption's pixel advance plus 20, so a caption 30 px wide gives a 50
    // px button.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(caption) + 20);
    return b;
}

QCheckBox* check(const QString& caption, const char* name, QWidget* parent)
{
    return Named(new QCheckBox(caption, parent), name);
}

// Turns a 0-based index into a 1-based, two-digit, zero-padded name: ("CB", 0) gives "CB01" and
// ("CBs", 7) gives "CBs08". These match the hand-written names CBh01 and CBh02.
QString boxName(const char* prefix, std::size_t index)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

// page is stored before any section is built, because every build* helper parents its widgets to
// it.
void VisitTab::build(QWidget* tabPage)
{
    page = tabPage;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    // The header and the mode line span both columns. The left column holds the pupil, times and
    // symptoms. On the right, the record panel spans rows 2 and 3 and the treatment panel sits in
    // row 4. The columns share width 3:2, and row 4 takes the spare height.
    grid->addWidget(buildHeader(), 0, 0, 1, 2);
    grid->addWidget(buildModeLine(), 1, 0, 1, 2);
    grid->addWidget(buildPid(), 2, 0);
    grid->addWidget(buildPdate(), 3, 0);
    grid->addWidget(buildPsyoken(), 4, 0);
    grid->addWidget(buildPkiroku(), 2, 1, 2, 1);
    grid->addWidget(buildPsyoti(), 4, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(4, 1);

    // Values of the visit that the form does not show.
    LmemoID = Named(new QLabel(page), "LmemoID");
    // These labels are never shown; show() fills them with the entry's memo ID, date, day and
    // weekday.
    LmemoDATE = Named(new QLabel(page), "LmemoDATE");
    LmemoWEEK = Named(new QLabel(page), "LmemoWEEK");
    for (QLabel* hidden : {LmemoID, LmemoDATE, LmemoWEEK})
        hidden->hide();

    // The pop-up panels are children of the page itself, not of any section, so placeOver can move
    // them freely over the form.
    PinputErr = new EntryCheckPanel(page);
    Pkakikake = new DraftPanel(page);
    Psiteibi = new DesignatedDatePanel(page);
    PrirekiKensaku = new HistorySearchPanel(page);
    PrirekiPass = new RecordPinPanel(page);
}

QWidget* VisitTab::buildHeader()
{
    Pcal = panel("Pcal", page);
    auto* row = new QHBoxLayout(Pcal);
    // Header text is 1.3 times the panel's font; the clock below uses 1.6.
    const QFont big = scaledFont(Pcal->font(), 1.3);
    Ltnendo = value("Ltnendo", Pcal);
    Ltnendo->setFont(big);
    row->addWidget(Ltnendo);
    auto* title = textLabel(QStringLiteral("年度の保健室利用記録"), Pcal);
    title->setFont(big);
    row->addWidget(title);
    row->addSpacing(24);
    Lnen = value("Lnen", Pcal);
    Lmon = value("Lmon", Pcal);
    Lday = value("Lday", Pcal);
    Lweek = value("Lweek", Pcal);
    // Each date label is followed by its unit label, so the row reads year 年 month 月 day 日.
    const std::pair<QLabel*, QString> date[] = {{Lnen, QStringLiteral("年")},
                                                {Lmon, QStringLiteral("月")},
                                                {Lday, QStringLiteral("日")}};
    for (const auto& [label, unit] : date) {
        label->setFont(big);
        row->addWidget(label);
        auto* u = textLabel(unit, Pcal);
        u->setFont(big);
        row->addWidget(u);
    }
    // The empty string stands in for Lweek, so the weekday label lands between the two full-width
    // parentheses.
    for (const QString& part : {QStringLiteral("（"), QString(), QStringLiteral("）")}) {
        QLabel* label = part.isEmpty() ? Lweek : textLabel(part, Pcal);
        label->setFont(big);
        row->addWidget(label);
    }
    // Ltoday is parented to the header but is neither added to the row nor shown.
    Ltoday = Named(new QLabel(Pcal), "Ltoday");
    Ltoday->hide();
    row->addStretch(1);

    const QFont clock = scaledFont(Pcal->font(), 1.6);
    row->addWidget(textLabel(QStringLiteral("現在時刻"), Pcal));
    Lzi = value("Lzi", Pcal);
    Lhun = value("Lhun", Pcal);
    auto* colon = textLabel(QStringLiteral(":"), Pcal);
    for (QLabel* label : {Lzi, colon, Lhun}) {
        label->setFont(clock);
        row->addWidget(label);
    }
    row->addSpacing(12);
    // The period label keeps at least 90 px, so the clock row does not shift as the period text
    // changes length.
    Lgen = value("Lgen", Pcal, 90);
    Lgen->setFont(big);
    row->addWidget(Lgen);
    IMGtimer = Named(new QLabel(Pcal), "IMGtimer",
                     QStringLiteral("現在時刻と時限を取得するタイマーが動いている時に表示されます。"));
    // The refresh icon is scaled to 20×20 with its aspect ratio kept.
    IMGtimer->setPixmap(
        standardPicture(QStyle::SP_BrowserReload, Pcal).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(IMGtimer);
    return Pcal;
}

QWidget* VisitTab::buildModeLine()
{
    Prireki = panel("Prireki", page);
    auto* row = new QHBoxLayout(Prireki);
    row->setContentsMargins(6, 2, 6, 2);
    LdousaMode = Named(new OneLineLabel(Prireki), "LdousaMode");
    LdousaMode->setContentsMargins(8, 2, 8, 2);
    // showMode needs LdousaMode to exist, so the normal mode is set right after the label is made
    // and before it joins the row.
    showMode(kNormalModeText, kNormalModeColour);
    row->addWidget(LdousaMode);
    row->addSpacing(16);
    LrirekiDate = value("LrirekiDate", Prireki);
    row->addWidget(LrirekiDate);
    row->addWidget(textLabel(QStringLiteral("の記録入力"), Prireki));
    row->addStretch(1);
    BBsiteibi = plainButton(QStringLiteral("指定日の入力"), "BBsiteibi", Prireki,
                       QStringLiteral("前日までの未記入データを入力する場合、カレンダーから入力する日付を"
                                      "指定して下さい。"));
    BBsiteibi->setIcon(standardPictureIcon(QStyle::SP_FileDialogDetailedView, Prireki));
    row->addWidget(BBsiteibi);
    row->addSpacing(16);
    LrirekiKensaku = Named(new LinkLabel(QStringLiteral("履歴検索モードに変更"), Prireki), "LrirekiKensaku");
    row->addWidget(LrirekiKensaku);
    return Prireki;
}

QWidget* VisitTab::buildPid()
{
    Pid = panel("Pid", page);
    auto* grid = new QGridLayout(Pid);
    // The prompt spans columns 0 to 9, and column 9 is the one that stretches.
    grid->addWidget(textLabel(QStringLiteral("生徒の 年組席番号 または 学籍番号 を入力して下さい。"), Pid), 0, 0, 1, 10);
    Eid = fixedEdit("Eid", Pid, 120);
    // Named is called a second time on the edit only to attach the input hint.
    Named(Eid, "Eid", kEidHint);
    Eid->setFont(scaledFont(Eid->font(), 1.3));
    grid->addWidget(Eid, 1, 0);
    grid->addWidget(redLabel(QStringLiteral("エンター"), Pid), 1, 1);
    Lgr = value("Lgr", Pid, 16);
    Lcl = value("Lcl", Pid, 24);
    Lcn = value("Lcn", Pid, 24);
    // The pairs take columns 2 to 7: Lgr at 2 and 年 at 3, Lcl at 4 and 組 at 5, Lcn at 6 and 席 at
    // 7. Lname then starts at column 8 and spans 8 and 9.
    int column = 2;
    for (const auto& [label, unit] : {std::pair{Lgr, QStringLiteral("年")}, std::pair{Lcl, QStringLiteral("組")},
                                      std::pair{Lcn, QStringLiteral("席")}}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, 1, column++);
        grid->addWidget(textLabel(unit, Pid), 1, column++);
    }
    Lname = value("Lname", Pid, 160);
    Lname->setFont(scaledFont(Lname->font(), 1.3));
    grid->addWidget(Lname, 1, column, 1, 2);
    grid->addWidget(textLabel(QStringLiteral("担任："), Pid), 2, 0, Qt::AlignRight);
    CBtannin = Named(new QComboBox(Pid), "CBtannin");
    // Text the nurse types is not added to the teacher list; readInput takes whatever text the box
    // shows.
    CBtannin->setEditable(true);
    CBtannin->setInsertPolicy(QComboBox::NoInsert);
    // As wide as the row gives it, not measured item by item: the list holds
    // every homeroom teacher of the school.
    CBtannin->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBtannin->setMinimumWidth(220);
    grid->addWidget(CBtannin, 2, 1, 1, 6);
    // The visit-count label sits in row 2, across columns 7 and 8.
    Lgcn = value("Lgcn", Pid, 60);
    grid->addWidget(Lgcn, 2, 7, 1, 2);
    grid->setColumnStretch(9, 1);
    return Pid;
}

QWidget* VisitTab::buildPdate()
{
    Pdate = panel("Pdate", page);
    auto* row = new QHBoxLayout(Pdate);
    // The lambda takes the member pointers by reference, so each call fills in that row's edit,
    // period label and buttons. Each edit starts out showing "--:--".
    const auto timeRow = [this, row](const QString& caption, QLineEdit*& e, const char* editName,
                                     QLabel*& period, const char* periodName, QPushButton*& now,
                                     const char* nowName, QPushButton*& reset, const char* resetName) {
        row->addWidget(textLabel(caption, Pdate));
        e = fixedEdit(editName, Pdate, 64);
        e->setText(QStringLiteral("--:--"));
        row->addWidget(e);
        period = value(periodName, Pdate, 80);
        row->addWidget(period);
        now = plainButton(QStringLiteral("現在時刻"), nowName, Pdate, kTimeNowHint);
        row->addWidget(now);
        reset = smallButton(QStringLiteral("ﾘｾｯﾄ"), resetName, Pdate, kTimeResetHint);
        row->addWidget(reset);
        row->addSpacing(16);
    };
    // Called twice, once for the arrival time and once for the departure time, in that order along
    // one row.
    timeRow(QStringLiteral("来室時間："), Einroom, "Einroom", Lingen, "Lingen", Binroom, "Binroom", Bclin, "Bclin");
    timeRow(QStringLiteral("退室時間："), Eoutroom, "Eoutroom", Loutgen, "Loutgen", Boutroom, "Boutroom", Bclout,
            "Bclout");
    row->addStretch(1);
    return Pdate;
}

QWidget* VisitTab::buildPsyoken()
{
    Psyoken = panel("Psyoken", page);
    auto* grid = new QGridLayout(Psyoken);
    int r = 0;

    // Internal symptoms; 吐き気がする (CB13) heads the second column.
    grid->addWidget(textLabel(QStringLiteral("内科的症状："), Psyoken), r, 0, Qt::AlignTop);
    // The labels are indexed by box index, so the loop below assumes CB has no more than these 13
    // entries. Index 12 (吐き気がする) is the last box, though it is not the last on screen.
    const QString naika[13] = {QStringLiteral("頭痛"),       QStringLiteral("胃痛"),
                               QStringLiteral("腹痛"),       QStringLiteral("歯痛"),
                               QStringLiteral("生理痛"),     QStringLiteral("めまい"),
                               QStringLiteral("気分が悪い"), QStringLiteral("だるい"),
                               QStringLiteral("熱っぽい"),   QStringLiteral("のどが痛い"),
                               QStringLiteral("寒気がする"), QStringLiteral("その他"),
                               QStringLiteral("吐き気がする")};
    auto* naikaGrid = new QGridLayout;
    for (std::size_t i = 0; i < CB.size(); ++i) {
        // Each box is named through boxName, giving CB01 to CB13.
        CB[i] = Named(new QCheckBox(naika[i], Psyoken), "");
        CB[i]->setObjectName(boxName("CB", i));
    }
    // Maps screen position k to box index. Positions 0–4 fill column 0, rows 0–4. Positions 5–8
    // fill column 1, rows 0–3, so box 12 heads that column, followed by boxes 5, 6 and 7.
    // Positions 9–12 put boxes 8–11 in column 2.
    const int order[13] = {0, 1, 2, 3, 4, 12, 5, 6, 7, 8, 9, 10, 11};
    for (int k = 0; k < 13; ++k)
        naikaGrid->addWidget(CB[std::size_t(order[k])], k < 5 ? k : (k - 5) % 4, k < 5 ? 0 : 1 + (k - 5) / 4);
    grid->addLayout(naikaGrid, r, 1, 1, 4);
    auto* taion = new QHBoxLayout;
    taion->addWidget(textLabel(QStringLiteral("体温："), Psyoken));
    Etaion = fixedEdit("Etaion", Psyoken, 56);
    taion->addWidget(Etaion);
    taion->addWidget(textLabel(QStringLiteral("℃"), Psyoken));
    Bcltaion = smallButton(QStringLiteral("ﾘｾｯﾄ"), "Bcltaion", Psyoken);
    taion->addWidget(Bcltaion);
    taion->addStretch(1);
    // ++r moves each later section to a new row of the panel grid; sections that share a row with
    // their caption reuse r.
    grid->addLayout(taion, ++r, 1, 1, 4);

    // Injuries with their date and time.
    grid->addWidget(textLabel(QStringLiteral("外科的症状："), Psyoken), ++r, 0);
    const QString geka[5] = {QStringLiteral("外傷"), QStringLiteral("打撲"), QStringLiteral("突き指・捻挫"),
                             QStringLiteral("骨折"), QStringLiteral("その他")};
    auto* gekaRow = new QHBoxLayout;
    // CBg01 to CBg05 sit in a single row, matching the geka flags by index.
    for (std::size_t i = 0; i < CBg.size(); ++i) {
        CBg[i] = check(geka[i], "", Psyoken);
        CBg[i]->setObjectName(boxName("CBg", i));
        gekaRow->addWidget(CBg[i]);
    }
    gekaRow->addStretch(1);
    grid->addLayout(gekaRow, r, 1, 1, 4);
    auto* when = new QHBoxLayout;
    when->addWidget(textLabel(QStringLiteral("発生日："), Psyoken));
    EzikoDay = fixedEdit("EzikoDay", Psyoken, 96);
    when->addWidget(EzikoDay);
    Bhday = smallButton(QStringLiteral("現"), "Bhday", Psyoken);
    Bcldate = smallButton(QStringLiteral("ﾘｾｯﾄ"), "Bcldate", Psyoken);
    when->addWidget(Bhday);
    when->addWidget(Bcldate);
    when->addSpacing(16);
    when->addWidget(textLabel(QStringLiteral("時刻："), Psyoken));
    EzikoZikoku = fixedEdit("EzikoZikoku", Psyoken, 64);
    when->addWidget(EzikoZikoku);
    Bhzikoku = smallButton(QStringLiteral("現"), "Bhzikoku", Psyoken);
    Bclzikoku = smallButton(QStringLiteral("ﾘｾｯﾄ"), "Bclzikoku", Psyoken);
    when->addWidget(Bhzikoku);
    when->addWidget(Bclzikoku);
    when->addStretch(1);
    grid->addLayout(when, ++r, 1, 1, 4);

    // Place of the injury.
    grid->addWidget(textLabel(QStringLiteral("場  所："), Psyoken), ++r, 0);
    const QString places[6] = {QStringLiteral("道路"),     QStringLiteral("体育館"), QStringLiteral("武道場"),
                               QStringLiteral("グランド"), QStringLiteral("プール"), QStringLiteral("その他")};
    // The group's ids run 1 to 6, the same numbering readInput and show use for e.place, where 0
    // means no place.
    placeGroup = new QButtonGroup(Psyoken);
    auto* placeRow = new QHBoxLayout;
    for (std::size_t i = 0; i < RB.size(); ++i) {
        RB[i] = Named(new QRadioButton(places[i], Psyoken), "");
        RB[i]->setObjectName(boxName("RB", i));
        placeGroup->addButton(RB[i], int(i) + 1);
        placeRow->addWidget(RB[i]);
    }
    BresetBasyo = smallButton(QStringLiteral("ﾘｾｯﾄ"), "BresetBasyo", Psyoken);
    placeRow->addWidget(BresetBasyo);
    placeRow->addStretch(1);
    grid->addLayout(placeRow, r, 1, 1, 4);

    // Consultation and other reasons.
    grid->addWidget(textLabel(QStringLiteral("その他："), Psyoken), ++r, 0);
    auto* otherRow = new QHBoxLayout;
    CBh[0] = check(QStringLiteral("相談"), "CBh01", Psyoken);
    CBh[1] = check(QStringLiteral("その他"), "CBh02", Psyoken);
    otherRow->addWidget(CBh[0]);
    otherRow->addWidget(CBh[1]);
    otherRow->addStretch(1);
    grid->addLayout(otherRow, r, 1, 1, 4);

    // Findings.
    grid->addWidget(textLabel(QStringLiteral("所見："), Psyoken), ++r, 0, Qt::AlignTop);
    Msyoken = Named(new QPlainTextEdit(Psyoken), "Msyoken");
    Msyoken->setMinimumHeight(60);
    grid->addWidget(Msyoken, r, 1, 1, 3);
    BresetSyoken = smallButton(QStringLiteral("ﾘｾｯﾄ"), "BresetSyoken", Psyoken);
    grid->addWidget(BresetSyoken, r, 4, Qt::AlignTop);
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(3, 1);
    return Psyoken;
}

QWidget* VisitTab::buildPsyoti()
{
    Psyoti = panel("Psyoti", page);
    auto* grid = new QGridLayout(Psyoti);
    grid->addWidget(textLabel(QStringLiteral("処置："), Psyoti), 0, 0, 1, 2);
    const QString syoti[8] = {QStringLiteral("保健室で処置"), QStringLiteral("保健室で休養"),
                              QStringLiteral("教室に戻す"),   QStringLiteral("帰宅指示"),
                              QStringLiteral("通院指示"),     QStringLiteral("救急車コール"),
                              QStringLiteral("病院に付き添う"), QStringLiteral("保護者に連絡")};
    // The boxes form two columns of four. Row 0 holds the caption, so index i goes to row 1 + i %
    // 4 and column i / 4; index 5 lands in row 2, column 1.
    for (std::size_t i = 0; i < CBs.size(); ++i) {
        CBs[i] = check(syoti[i], "", Psyoti);
        CBs[i]->setObjectName(boxName("CBs", i));
        grid->addWidget(CBs[i], 1 + int(i % 4), int(i / 4));
    }
    // The note spans both columns in row 5, and row 6 takes the spare height below it.
    grid->addWidget(redNote(QStringLiteral("この項目のチェック入力は最期に行って下さい。チェックした段階で、"
                                           "入力データの検査を行います。"),
                            Psyoti),
                    5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    return Psyoti;
}

QFrame* VisitTab::buildPtouroku(QWidget* parent)
{
    // A flat panel: the row at the window's bottom takes no more height than
    // its buttons.
    Ptouroku = Named(new QFrame(parent), "Ptouroku");
    auto* row = new QHBoxLayout(Ptouroku);
    row->setContentsMargins(0, 0, 0, 0);
    BBok = plainButton(QStringLiteral("登録"), "BBok", Ptouroku);
    BBok->setIcon(standardPictureIcon(QStyle::SP_DialogOkButton, Ptouroku));
    Bkakikake = plainButton(QStringLiteral("書きかけ登録"), "Bkakikake", Ptouroku,
                       QStringLiteral("この利用記録を書きかけで登録します。後で呼び出して完了して下さい。"));
    BBcan = plainButton(QStringLiteral("取りやめ"), "BBcan", Ptouroku,
                   QStringLiteral("入力や修正を中止し、現在表示されている画面のデータを消します。"));
    BBcan->setIcon(standardPictureIcon(QStyle::SP_DialogCancelButton, Ptouroku));
    // All three buttons share a minimum height of 36 px.
    for (QPushButton* b : {BBok, Bkakikake, BBcan}) {
        b->setMinimumHeight(36);
        row->addWidget(b);
    }
    return Ptouroku;
}

QWidget* VisitTab::buildPkiroku()
{
    Pkiroku = panel("Pkiroku", page);
    auto* grid = new QGridLayout(Pkiroku);
    grid->addWidget(textLabel(QStringLiteral("書類番号："), Pkiroku), 0, 0);
    Lpage = value("Lpage", Pkiroku, 60);
    Lpage->setFont(scaledFont(Lpage->font(), 1.3));
    grid->addWidget(Lpage, 0, 1);
    grid->addWidget(textLabel(QStringLiteral("この生徒の履歴数："), Pkiroku), 1, 0);
    Lrirekicount = value("Lrirekicount", Pkiroku);
    grid->addWidget(Lrirekicount, 1, 1);
    grid->addWidget(textLabel(QStringLiteral("担当者："), Pkiroku), 2, 0);
    Ltantousya = value("Ltantousya", Pkiroku);
    grid->addWidget(Ltantousya, 2, 1);
    // The warning tool button sits at the right of row 0, beside the document number.
    SPsecu = Named(new QToolButton(Pkiroku), "SPsecu");
    SPsecu->setIcon(standardPictureIcon(QStyle::SP_MessageBoxWarning, Pkiroku));
    SPsecu->setAutoRaise(true);
    grid->addWidget(SPsecu, 0, 2, Qt::AlignRight);

    Psecu = panel("Psecu", Pkiroku);
    auto* secu = new QGridLayout(Psecu);
    auto* note = textLabel(QStringLiteral("この利用記録にパスワードを設定して、セキュリティを高めることができます。"
                                     "設定したセキュリティコードはこの記録にのみ適用されます。"),
                      Psecu);
    note->setWordWrap(true);
    secu->addWidget(note, 0, 0, 1, 3);
    CBsecu = check(QStringLiteral("セキュリティー"), "CBsecu", Psecu);
    secu->addWidget(CBsecu, 1, 0);
    MEsecu = fixedEdit("MEsecu", Psecu, 64);
    // Password echo keeps the typed PIN off the screen; readInput still reads its plain text.
    MEsecu->setEchoMode(QLineEdit::Password);
    secu->addWidget(MEsecu, 1, 1);
    secu->addWidget(textLabel(QStringLiteral("４桁数値を入力"), Psecu), 1, 2);
    // The protection panel keeps its place while hidden, so that opening it
    // moves nothing else of the form.
    QSizePolicy keep = Psecu->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Psecu->setSizePolicy(keep);
    Psecu->hide();
    grid->addWidget(Psecu, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    return Pkiroku;
}

void VisitTab::placeOver(QWidget* panelWidget, QWidget* below, int dx, int dy)
{
    // A panel built at its first use takes its size then.
    if (auto* firstUse = dynamic_cast<FirstUsePanel*>(panelWidget))
        firstUse->ensureBuilt();
    // At its place over `below`, kept whole inside the page.
    constexpr int margin = 6;
    // room never drops below 100 px, even on a page narrower than 112 px, and a wider panel is
    // shrunk to room before it is placed.
    const int room = std::max(page->width() - 2 * margin, 100);
    if (panelWidget->width() > room)
        panelWidget->resize(room, panelWidget->height());
    // With the page 800 wide and the panel 300 wide, a target x of 600 is clamped to min(600, 800
    // − 300 − 6) = 494. The outer max then keeps x from going below the 6 px margin; y is clamped
    // the same way.
    QPoint at = below->mapTo(page, QPoint(dx, dy));
    at.setX(std::max(margin, std::min(at.x(), page->width() - panelWidget->width() - margin)));
    at.setY(std::max(margin, std::min(at.y(), page->height() - panelWidget->height() - margin)));
    panelWidget->move(at);
    // raise() puts the panel above its siblings on the page, which include the form's sections.
    panelWidget->raise();
}

void VisitTab::showMode(const QString& text, const QColor& colour)
{
    LdousaMode->setText(text);
    // setColours is skipped when the label already auto-fills its background with this colour;
    // otherwise both the white text and the background are set.
    if (LdousaMode->palette().color(QPalette::Window) != colour || !LdousaMode->autoFillBackground())
        setColours(LdousaMode, kModeTextColour, colour);
}

void VisitTab::clearPlace()
{
    // An exclusive group will not let its checked button be cleared. Exclusivity is turned off
    // while all six are unchecked, then restored.
    placeGroup->setExclusive(false);
    for (QRadioButton* rb : RB)
        rb->setChecked(false);
    placeGroup->setExclusive(true);
}

void VisitTab::readInput(VisitEntry& e) const
{
    e.eid = tavor::EditText(Eid);
    e.tannin = tavor::EditText(CBtannin);
    e.inTime = tavor::EditText(Einroom);
    e.outTime = tavor::EditText(Eoutroom);
    e.taion = tavor::EditText(Etaion);
    for (std::size_t i = 0; i < CB.size(); ++i)
        e.naika[i] = CB[i]->isChecked();
    for (std::size_t i = 0; i < CBg.size(); ++i)
        e.geka[i] = CBg[i]->isChecked();
    // place stays 0 when no button is checked. Otherwise it is the first checked index plus 1, in
    // the range 1 to 6, matching the group ids.
    e.place = 0;
    for (std::size_t i = 0; i < RB.size() && e.place == 0; ++i) {
        if (RB[i]->isChecked())
            e.place = int(i) + 1;
    }
    for (std::size_t i = 0; i < CBh.size(); ++i)
        e.sonota[i] = CBh[i]->isChecked();
    for (std::size_t i = 0; i < CBs.size(); ++i)
        e.syoti[i] = CBs[i]->isChecked();
    e.zikoDay = tavor::EditText(EzikoDay);
    e.zikoZikoku = tavor::EditText(EzikoZikoku);
    e.memo = tavor::FromEdit(Msyoken->toPlainText());
    // The PIN text is read whether or not the protection box is checked.
    e.secu = CBsecu->isChecked();
    e.secuPin = tavor::EditText(MEsecu);
}

QLineEdit* VisitTab::timeEdit(VisitTime which) const
{
    // Any value other than VisitTime::In selects the departure edit.
    return which == VisitTime::In ? Einroom : Eoutroom;
}

void VisitTab::showTime(VisitTime which, const VisitEntry& e)
{
    const bool in = which == VisitTime::In;
    QLineEdit* edit = timeEdit(which);
    QLabel* period = in ? Lingen : Loutgen;
    // The edit gets its text and the entry's minutes as a tag, and the period label gets its name
    // and the period index, so text and value change together.
    showText(edit, in ? e.inTime : e.outTime);
    setTag(edit, in ? e.inMinutes : e.outMinutes);
    period->setText(in ? e.inPeriod : e.outPeriod);
    setTag(period, in ? e.inPeriodIndex : e.outPeriodIndex);
}

void VisitTab::show(const VisitEntry& e)
{
    showText(Eid, e.eid);
    LmemoID->setText(e.memoId);
    LmemoDATE->setText(e.memoDate);
    setTag(LmemoDATE, e.memoDay);
    setTag(LmemoWEEK, e.memoWeek);
    Lgr->setText(e.grade);
    Lcl->setText(e.cls);
    Lcn->setText(e.seat);
    Lname->setText(e.name);
    Lgcn->setText(e.gcn);
    // The current item is cleared first, so no list entry stays selected. The edit text is then
    // set only when it differs, which lets e.tannin be a name that is not in the list.
    if (CBtannin->currentIndex() != -1)
        CBtannin->setCurrentIndex(-1);
    if (CBtannin->currentText() != e.tannin)
        CBtannin->setEditText(e.tannin);
    Ltantousya->setText(e.tantousya);
    showTime(VisitTime::In, e);
    showTime(VisitTime::Out, e);
    showText(Etaion, e.taion);
    for (std::size_t i = 0; i < CB.size(); ++i)
        CB[i]->setChecked(e.naika[i]);
    for (std::size_t i = 0; i < CBg.size(); ++i)
        CBg[i]->setChecked(e.geka[i]);
    // Clearing first means a previous visit's place does not stay checked when this entry's place
    // is 0 or outside 1 to 6.
    clearPlace();
    if (e.place >= 1 && e.place <= 6)
        RB[std::size_t(e.place - 1)]->setChecked(true);
    for (std::size_t i = 0; i < CBh.size(); ++i)
        CBh[i]->setChecked(e.sonota[i]);
    for (std::size_t i = 0; i < CBs.size(); ++i)
        CBs[i]->setChecked(e.syoti[i]);
    showText(EzikoDay, e.zikoDay);
    showText(EzikoZikoku, e.zikoZikoku);
    showText(Msyoken, e.memo);
    CBsecu->setChecked(e.secu);
    // The PIN edit is refilled from the entry even when secu is false.
    showText(MEsecu, e.secuPin);
    Lpage->setText(e.page);
    Lrirekicount->setText(e.rirekiCount);
    LrirekiDate->setText(e.rirekiDate);
}

} // namespace carelog
