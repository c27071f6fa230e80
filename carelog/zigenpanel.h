#pragma once
// The settings dialog's right panel "◇時限の設定：": the school's period
// timetable in a grid, set by clicks and saved as the timetable file.
#include "zigen.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace carelog {

class ZigenPanel : public QFrame {
    Q_OBJECT
public:
    // `zigen` is the period table that the clock looks names and bounds up
    // in: the grid shows and edits it, and a save reloads it.
    ZigenPanel(ZigenTable& zigen, QWidget* parent);

    // Once, when made: shows the timetable as the main window loaded it at
    // start; `zigenKousei` is the school's period structure from the school
    // settings.
    void FormCreate(const QString& zigenKousei);
    void LBzigenmeiListClick();
    void SGzigenNameClick(int row, int column);
    void SGzigenNameFixedCellClick(int row);
    void BselClsClick();
    void BresetZikokuClick();
    void BzigenClsClick();
    void BinsertClick();
    void BdeleteClick();
    void BzigenNameClick();

private:
    void showGrid();
    void gridEdited(int row, int column);
    void unmark();

    ZigenTable& zigen_;
    QString pickedName_;
    bool clearNext_ = false;
    int markedRow_ = 0;
    bool showingGrid_ = false;

    QLabel* Lzigeninfo = nullptr;
    QTableWidget* SGzigenName = nullptr;
    QListWidget* LBzigenmeiList = nullptr;
    QLineEdit* Ezikoku = nullptr;
    QPushButton* BresetZikoku = nullptr;
    QPushButton* BselCls = nullptr;
    QPushButton* BzigenCls = nullptr;
    QPushButton* BzigenName = nullptr;
    QPushButton* Binsert = nullptr;
    QPushButton* Bdelete = nullptr;
};

} // namespace carelog
