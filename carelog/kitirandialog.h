#pragma once
// The record list dialog: the visits of a month. Created once at start,
// after the settings dialog; the choices of year and month survive from one
// showing to the next, and the list is built afresh at each showing.
#include "kitiranlist.h"
#include "state.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QMenuBar;
class QTableView;

namespace carelog {

class KitiranModel;

class TKitiranDialog : public QDialog {
    Q_OBJECT
public:
    // `state` is the main form's: its calendar of the start, its start
    // folder and the period table, whose names the list shows.
    TKitiranDialog(const CarelogState& state, QWidget* parent);

    void FormCreate();
    void FormActivate();
    void BuildMonthList(const QString& schoolYear, const QString& month);
    void CBnendoChange();
    void CBmonthChange();
    void SGlistClick(int row);
    bool EipassKeyPress(int key);
    void LcloseIpanelClick();
    void LselAllClick();
    void LdelAllClick();
    void N3Click();
    void N2Click();
    void N8Click();
    void N5Click(bool preview);
    void N12Click(bool preview);
    void N6Click();

    // What the grid shows (data row n is rows[n - 1]).
    const KitiranList& list() const { return list_; }

signals:
    // The history file of `schoolYear` was rebuilt.
    void rirekiRebuilt(const QString& schoolYear);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    QMenuBar* buildMenus();
    QFrame* buildPinPanel();
    void placePinPanel();
    void hidePinPanel();
    // Tells the nurse that the print window opens (and how many characters
    // the hand-over replaced), and opens it.
    void openPrintProgram(const QString& workbook, bool preview, int replaced);

    const CarelogState& state_;
    KitiranList list_;
    KirokuCache cache_;
    int pinRow_ = 0; // the locked row that the PIN panel opens

    QComboBox* CBnendo = nullptr;
    QComboBox* CBmonth = nullptr;
    QTableView* SGlist = nullptr;
    KitiranModel* model_ = nullptr;
    QFrame* Pisecu = nullptr;
    QLineEdit* Eipass = nullptr;
};

} // namespace carelog
