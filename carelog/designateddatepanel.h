#pragma once
// The designated-date panel (Psiteibi): the nurse picks or types a day of
// this school year up to today, whose visits are entered afterwards.
#include "firstusepanel.h"

#include <QDate>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

namespace tavor {
class LinkLabel;
}

namespace carelog {

// Its controls are built at its first use.
class DesignatedDatePanel : public FirstUsePanel {
    Q_OBJECT
public:
    explicit DesignatedDatePanel(QWidget* parent);

    // Opens the panel with the days the calendar offers.
    void open(const QDate& first, const QDate& last);
    // The day was taken: the panel closes until it is opened again.
    void dayTaken();
    QString typedDay();
    void focusDay();

    void MCsiteibiClick(const QDate& date);
    void Label56Click();

    QCalendarWidget* MCsiteibi = nullptr;
    QLineEdit* Esiteibi = nullptr;
    QPushButton* BstartSiteibi = nullptr;
    tavor::LinkLabel* Label56 = nullptr; // "入力を中止"

signals:
    // "入力開始": the nurse asks to enter the visits of the typed day.
    void startAsked(const QString& typedDay);

protected:
    void build() override;
};

} // namespace carelog
