#pragma once
// The history search panel "◇履歴検索" (PrirekiKensaku) of the tab
// "保健室利用記録": the criteria with their calendar, the hits, and the
// requests the nurse makes of it.
#include "firstusepanel.h"
#include "historysearch.h"

#include <array>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavor {
class LinkLabel;
}

namespace carelog {

// Its controls are built at its first use.
class HistorySearchPanel : public FirstUsePanel {
    Q_OBJECT
public:
    explicit HistorySearchPanel(QWidget* parent);

    // The criteria as the panel shows them.
    HistoryCriteria criteria();
    void showHits(const QStringList& hits);
    void focusStartDate();
    void focusEndDate();
    void focusHits();
    // The input of row `row` (0..7): the two date edits, the weekday combo,
    // the five text edits (once built).
    QWidget* input(int row) const;

    // Unticks row `row` (0..7) and empties its input.
    void Breset1Click(int row);
    void LresetAllClick();
    void CBr01Click(int row);
    void ErirekiStDateEnter();
    void ErirekiEdDateEnter();
    // The calendar fills the date edit that last had the focus.
    void MCdateClick(const QDate& date);

    std::array<QCheckBox*, 8> CBr{};        // CBr01..CBr08
    QLineEdit *ErirekiStDate = nullptr, *ErirekiEdDate = nullptr;
    QComboBox* CBrirekiWeek = nullptr;
    std::array<QLineEdit*, 5> textEdits{}; // ErirekiSeitoId, ErirekiSeitoGcn, ErirekiSeitoName,
                                           // ErirekiTannin, ErirekiTantousya
    std::array<QPushButton*, 8> Breset{};  // Breset1..Breset8
    QPushButton *BkensakuRireki = nullptr, *BrirekiKenCan = nullptr;
    tavor::LinkLabel *LresetAll = nullptr, *LselAll = nullptr;
    QCalendarWidget* MCdate = nullptr;
    QListWidget* LBrirekiHitData = nullptr;

signals:
    void searchAsked();           // "検索実行"
    void showAllAsked();          // "全ての履歴を表示"
    void leaveAsked();            // "履歴モードを解除"
    void hitChosen(const QString& line);

protected:
    void build() override;

private:
    void connectControls();

    // The date edit that the calendar fills.
    enum class CalendarTarget { None, StartDate, EndDate };
    CalendarTarget calendarTarget_ = CalendarTarget::None;
};

} // namespace carelog
