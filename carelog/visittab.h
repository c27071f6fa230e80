#pragma once
// The tab "保健室利用記録" of the main window: the header with the calendar and
// the clock, the mode line, the entry form and the panels that lie over it.
// This holds the controls and shows a VisitEntry; the visit itself is the
// main form's, which reads the nurse's input back into it.
#include "entry.h"

#include <QColor>

#include <array>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tavor {
class LinkLabel;
}

namespace carelog {

// The mode label's colours: normal entry, a designated day, the history search.
inline const QColor kNormalModeColour{0x00, 0x80, 0x00};       // green
inline const QColor kDesignatedDayModeColour{0x41, 0x69, 0xE1}; // royalblue
inline const QColor kHistoryModeColour{0xFF, 0x8C, 0x00};       // darkorange

class DesignatedDatePanel;
class DraftPanel;
class EntryCheckPanel;
class HistorySearchPanel;
class RecordPinPanel;

struct VisitTab {
    // Builds every control on `page`, but the buttons that end an entry.
    void build(QWidget* page);
    // Builds the buttons that end an entry ("登録", "書きかけ登録", "取りやめ")
    // on `parent`: the window keeps them in view, outside the page.
    QFrame* buildPtouroku(QWidget* parent);

    // Shows the whole visit (the hidden labels and the tags are views of it
    // as well).
    void show(const VisitEntry& e);
    // Takes what the nurse types or ticks into `e`: the pupil key, the
    // homeroom teacher, the time texts, symptoms, injury, place, findings,
    // treatment and protection. The rest of `e` stays as it is.
    void readInput(VisitEntry& e) const;
    // Shows one of the visit's times with its period.
    void showTime(VisitTime which, const VisitEntry& e);
    QLineEdit* timeEdit(VisitTime which) const;
    // Un-chooses the six place radio buttons.
    void clearPlace();
    // The mode line's label: its text in white on `colour`.
    void showMode(const QString& text, const QColor& colour);
    // Puts a panel that lies over the entry form (the check panel, the draft
    // panel, ...) at its place over `below`, raised above the other panels
    // (built first, when it is built at its first use).
    void placeOver(QWidget* panel, QWidget* below, int dx = 0, int dy = 0);

    QWidget* page = nullptr;

    // Header: date, school year and clock (Pcal); mode line (Prireki).
    QFrame* Pcal = nullptr;
    QLabel *Ltnendo = nullptr, *Lnen = nullptr, *Lmon = nullptr, *Lday = nullptr, *Lweek = nullptr;
    QLabel* Ltoday = nullptr; // hidden: TodayCode, Tag today's DayNumber
    QLabel *Lzi = nullptr, *Lhun = nullptr, *Lgen = nullptr;
    QLabel* IMGtimer = nullptr;
    QFrame* Prireki = nullptr;
    QLabel* LdousaMode = nullptr;
    QLabel* LrirekiDate = nullptr;
    QPushButton* BBsiteibi = nullptr;    // "指定日の入力"
    tavor::LinkLabel* LrirekiKensaku = nullptr; // "履歴検索モードに変更"

    // Pupil (Pid).
    QFrame* Pid = nullptr;
    QLineEdit* Eid = nullptr;
    QLabel *Lgr = nullptr, *Lcl = nullptr, *Lcn = nullptr, *Lname = nullptr, *Lgcn = nullptr;
    QComboBox* CBtannin = nullptr;

    // Visit times (Pdate).
    QFrame* Pdate = nullptr;
    QLineEdit *Einroom = nullptr, *Eoutroom = nullptr;
    QLabel *Lingen = nullptr, *Loutgen = nullptr;
    QPushButton *Binroom = nullptr, *Boutroom = nullptr, *Bclin = nullptr, *Bclout = nullptr;

    // Symptoms, injury, place, other, findings (Psyoken).
    QFrame* Psyoken = nullptr;
    std::array<QCheckBox*, 13> CB{};  // CB01..CB13
    QLineEdit* Etaion = nullptr;
    QPushButton* Bcltaion = nullptr;
    std::array<QCheckBox*, 5> CBg{};  // CBg01..CBg05
    QLineEdit *EzikoDay = nullptr, *EzikoZikoku = nullptr;
    QPushButton *Bhday = nullptr, *Bcldate = nullptr, *Bhzikoku = nullptr, *Bclzikoku = nullptr;
    std::array<QRadioButton*, 6> RB{}; // RB01..RB06
    QButtonGroup* placeGroup = nullptr;
    QPushButton* BresetBasyo = nullptr;
    std::array<QCheckBox*, 2> CBh{};  // CBh01, CBh02
    QPlainTextEdit* Msyoken = nullptr;
    QPushButton* BresetSyoken = nullptr;

    // Treatment (Psyoti).
    QFrame* Psyoti = nullptr;
    std::array<QCheckBox*, 8> CBs{};  // CBs01..CBs08

    // Buttons (Ptouroku).
    QFrame* Ptouroku = nullptr;
    QPushButton *BBok = nullptr, *Bkakikake = nullptr, *BBcan = nullptr;

    // Record number, visit count, staff, protection (Pkiroku, Psecu).
    QFrame* Pkiroku = nullptr;
    QLabel *Lpage = nullptr, *Lrirekicount = nullptr, *Ltantousya = nullptr;
    QToolButton* SPsecu = nullptr;
    QFrame* Psecu = nullptr;
    QCheckBox* CBsecu = nullptr;
    QLineEdit* MEsecu = nullptr;

    // Values of the visit that are not shown.
    QLabel *LmemoID = nullptr, *LmemoDATE = nullptr, *LmemoWEEK = nullptr;

    // The panels over the entry form.
    EntryCheckPanel* PinputErr = nullptr;
    DraftPanel* Pkakikake = nullptr;
    DesignatedDatePanel* Psiteibi = nullptr;
    HistorySearchPanel* PrirekiKensaku = nullptr;
    RecordPinPanel* PrirekiPass = nullptr;

private:
    QWidget* buildHeader();
    QWidget* buildModeLine();
    QWidget* buildPid();
    QWidget* buildPdate();
    QWidget* buildPsyoken();
    QWidget* buildPsyoti();
    QWidget* buildPkiroku();
};

} // namespace carelog
