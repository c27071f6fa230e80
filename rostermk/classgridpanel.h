#pragma once
// The class grid panel: one class of the chosen grade cell by cell. The
// panel edits its own cells (selecting and deleting rows); opening, saving
// and cancelling are the window's, told by its signals.
#include "classgrid.h"

#include <QAbstractItemDelegate>
#include <QFrame>

class QLabel;
class QPushButton;
class QTableWidget;

namespace rostermk {

class ClassGridPanel : public QFrame {
    Q_OBJECT
public:
    explicit ClassGridPanel(QWidget* parent);

    // The class in the grid: 0 (none) or 1 to 20.
    int classNo() const { return classNo_; }
    // The row last clicked (1-based), 0 when none.
    int selectedRow() const { return selectedRow_; }
    // Shows class `classNo` with its rows.
    void openClass(int classNo, const GridRows& rows);
    // No class: the label shows "--" and every cell is emptied.
    void closeClass();
    // The cells as they stand.
    GridRows rows() const;
    // Row 0: the column titles.
    void setTitles();

    // Handlers of the grid's own controls.
    void SGclassKeyPress(char16_t key);
    void SGclassClick();
    void BdelClick();

signals:
    void saveClicked();    // "更新して保存"
    void cancelClicked();  // "中止"
    void idListClicked();  // "IP順名簿を表示"
    void edited();         // a cell typed into or a row deleted

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(const GridRows& rows);

    QTableWidget* SGclass = nullptr;
    QLabel* LgridCL = nullptr;
    QPushButton* Bdel = nullptr;
    QPushButton* Bsave = nullptr;
    QPushButton* Bcan = nullptr;
    int classNo_ = 0;
    int selectedRow_ = 0;
    bool filling_ = false;
    QAbstractItemDelegate::EndEditHint lastEndEdit_ = QAbstractItemDelegate::NoHint;
};

} // namespace rostermk
