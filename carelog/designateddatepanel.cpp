/*
 * Lets the nurse choose the day whose visits are entered. A calendar click or typing fills the day
 * edit and enables "入力開始", which sends the typed text out through startAsked. The controls exist
 * only after build, so each method that touches them calls ensureBuilt first. open limits the
 * calendar to the given days and shows the panel; dayTaken disables the start button again before
 * hiding it.
 */
#include "designateddatepanel.h"

#include "formkit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace carelog {

DesignatedDatePanel::DesignatedDatePanel(QWidget* parent) : FirstUsePanel(parent, "Psiteibi") {}

void DesignatedDatePanel::build()
{
    QVBoxLayout* box = overlayBox(this, QStringLiteral("入力する日を指定して下さい。"));
    MCsiteibi = Named(new QCalendarWidget(this), "MCsiteibi");
    MCsiteibi->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    box->addWidget(MCsiteibi, 1);
    auto* row = new QHBoxLayout;
    Esiteibi = fixedEdit("Esiteibi", this, 110);
    row->addWidget(Esiteibi);
    row->addWidget(textLabel(QStringLiteral("の利用記録を入力します。"), this));
    row->addStretch(1);
    box->addLayout(row);
    auto* buttons = new QHBoxLayout;
    BstartSiteibi = plainButton(QStringLiteral("入力開始"), "BstartSiteibi", this);
    buttons->addWidget(BstartSiteibi);
    buttons->addStretch(1);
    Label56 = Named(new LinkLabel(QStringLiteral("入力を中止"), this), "Label56");
    buttons->addWidget(Label56);
    box->addLayout(buttons);
    // The panel is never smaller than 360 by 300.
    resize(sizeHint().expandedTo(QSize(360, 300)));

    connect(MCsiteibi, &QCalendarWidget::clicked, this,
            [this](const QDate& date) { plat::guarded([this, date] { MCsiteibiClick(date); }); });
    // Typing, as well as a calendar click, makes the start button usable.
    connect(Esiteibi, &QLineEdit::textEdited, this, guardedSlot([this] { BstartSiteibi->setEnabled(true); }));
    // The text is sent as typed; it is not checked here against the calendar's range.
    connect(BstartSiteibi, &QPushButton::clicked, this, guardedSlot([this] { emit startAsked(tavor::EditText(Esiteibi)); }));
    connect(Label56, &LinkLabel::clicked, this, guardedSlot([this] { Label56Click(); }));
}

void DesignatedDatePanel::open(const QDate& first, const QDate& last)
{
    ensureBuilt();
    MCsiteibi->setDateRange(first, last);
    show();
}

void DesignatedDatePanel::dayTaken()
{
    ensureBuilt();
    BstartSiteibi->setEnabled(false);
    hide();
}

QString DesignatedDatePanel::typedDay()
{
    ensureBuilt();
    return tavor::EditText(Esiteibi);
}

void DesignatedDatePanel::focusDay()
{
    ensureBuilt();
    Esiteibi->setFocus();
}

void DesignatedDatePanel::MCsiteibiClick(const QDate& date)
{
    ensureBuilt();
    Esiteibi->setText(date.toString(QStringLiteral("yyyy/MM/dd")));
    BstartSiteibi->setEnabled(true);
}

void DesignatedDatePanel::Label56Click()
{
    // Hiding touches no control, so it needs no ensureBuilt.
    hide();
}

} // namespace carelog
