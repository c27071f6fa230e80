#pragma once
// The history search panel "◇履歴検索" and the record PIN panel of the tab
// "保健室利用記録". This holds the controls and reads the criteria from them;
// the handlers are the main form's.
#include "rirekisearch.h"

#include <array>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace tavor {
class LinkLabel;
}

namespace carelog {

struct RirekiPanel {
    void build(QWidget* page);

    // The criteria as the panel shows them.
    RirekiCriteria criteria() const;
    // Unticks row `row` (0..7) and empties its input.
    void resetRow(int row);
    void resetAll();
    // The input of row `row`: the two date edits, the weekday combo, the five
    // text edits.
    QWidget* input(int row) const;

    QFrame* PrirekiKensaku = nullptr;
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

    QFrame* PrirekiPass = nullptr;
    QLineEdit* ErirekiPass = nullptr;
    tavor::LinkLabel* LrirekiPassCan = nullptr; // "表示中止"
};

} // namespace carelog
