#pragma once
// The tab "保健室利用記録" of the main window: the header with the calendar and
// the clock, the mode line, and the entry form with its panels. This holds
// the controls and moves values between them and a VisitEntry; the handlers
// are the main form's.
#include "entry.h"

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

struct KirokuTab {
    // Builds every control on `page`.
    void build(QWidget* page);

    // The entry form's values as the controls show them, and back.
    VisitEntry read() const;
    void show(const VisitEntry& e);
    // Un-chooses the six place radio buttons.
    void clearPlace();
    // Puts a panel that lies over the entry form (the check panel, the draft
    // panel, ...) at its place over `below`, raised above the other panels.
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

    // The check panel, lying over the treatment panel.
    QFrame* PinputErr = nullptr;
    QLabel* LerrCount = nullptr;
    QListWidget* LBerrInputLog = nullptr;
    QPushButton *Bsaikakunin = nullptr, *Bkakutei = nullptr, *Btyuusi = nullptr;

    // The draft panel, lying over the right-hand column.
    QFrame* Pkakikake = nullptr;
    QListWidget* LBkakikake = nullptr;
    tavor::LinkLabel* LclosePkakikake = nullptr;

    // The designated-date panel.
    QFrame* Psiteibi = nullptr;
    QCalendarWidget* MCsiteibi = nullptr;
    QLineEdit* Esiteibi = nullptr;
    QPushButton* BstartSiteibi = nullptr;
    tavor::LinkLabel* Label56 = nullptr; // "入力を中止"

private:
    QWidget* buildHeader();
    QWidget* buildModeLine();
    QWidget* buildPid();
    QWidget* buildPdate();
    QWidget* buildPsyoken();
    QWidget* buildPsyoti();
    QWidget* buildPtouroku();
    QWidget* buildPkiroku();
    void buildPinputErr();
    void buildPkakikake();
    void buildPsiteibi();
};

} // namespace carelog
