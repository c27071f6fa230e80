/*
 * Shows the problems of the entry check over the treatment panel and turns its three buttons into
 * signals for the form to act on. The panel is built in its constructor and starts hidden.
 * Dragging uses three mouse handlers that share dragging_ and dragLast_: a left press starts the
 * drag, each move shifts the panel by the pointer's travel, and a left release ends it. They are
 * hooked both to the panel and to the list's viewport, because presses on the list reach the
 * viewport, not the panel.
 */
#include "entrycheckpanel.h"

#include "entrycheck.h"
#include "formkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace carelog {

EntryCheckPanel::EntryCheckPanel(QWidget* parent) : QFrame(parent)
{
    Named(this, "PinputErr");
    QVBoxLayout* box = overlayBox(this, QStringLiteral("入力値検査結果の問題点"));
    LerrCount = Named(redLabel(QString(), this), "LerrCount");
    box->addWidget(LerrCount);
    auto* note = textLabel(QStringLiteral("問題点がある場合は、このパネルを入力の妨げにならない場所に移動させ、"
                                          "再入力して下さい。"),
                           this);
    // Wraps the long note so it fits the panel's width.
    note->setWordWrap(true);
    box->addWidget(note);
    LBerrInputLog = Named(new QListWidget(this), "LBerrInputLog");
    box->addWidget(LBerrInputLog, 1);
    auto* row = new QHBoxLayout;
    Bsaikakunin = plainButton(QStringLiteral("再検査"), "Bsaikakunin", this,
                              QStringLiteral("入力項目を再検査して問題点を確認します。問題が無ければ、"
                                             "このパネルは非表示になります。"));
    Bkakutei = plainButton(QStringLiteral("入力確定"), "Bkakutei", this);
    Btyuusi = plainButton(QStringLiteral("入力中止"), "Btyuusi", this);
    for (QPushButton* b : {Bsaikakunin, Bkakutei, Btyuusi})
        row->addWidget(b);
    box->addLayout(row);
    resize(360, 260);
    hide();

    connect(Bsaikakunin, &QPushButton::clicked, this, guardedSlot([this] { emit recheckAsked(); }));
    connect(Bkakutei, &QPushButton::clicked, this, guardedSlot([this] { emit confirmAsked(); }));
    connect(Btyuusi, &QPushButton::clicked, this, guardedSlot([this] { emit stopAsked(); }));
    for (QObject* grip : {static_cast<QObject*>(this), static_cast<QObject*>(LBerrInputLog->viewport())}) {
        onEvent(grip, QEvent::MouseButtonPress, [this](QEvent* e) {
            PinputErrMouseDown(static_cast<QMouseEvent*>(e));
            return false;
        });
        onEvent(grip, QEvent::MouseMove, [this](QEvent* e) {
            PinputErrMouseMove(static_cast<QMouseEvent*>(e));
            return false;
        });
        onEvent(grip, QEvent::MouseButtonRelease, [this](QEvent* e) {
            PinputErrMouseUp(static_cast<QMouseEvent*>(e));
            return false;
        });
    }
}

void EntryCheckPanel::showProblems(const QStringList& problems)
{
    LBerrInputLog->clear();
    LBerrInputLog->addItems(problems);
}

void EntryCheckPanel::showCount(int problems)
{
    // The count line is set apart from the list, so the list can be filled without changing it.
    LerrCount->setText(ProblemCountText(problems));
}

void EntryCheckPanel::clear()
{
    LerrCount->clear();
    LBerrInputLog->clear();
}

void EntryCheckPanel::PinputErrMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    // Global positions are kept because the panel itself moves; a position local to it would shift
    // with every step.
    dragLast_ = event->globalPosition().toPoint();
}

void EntryCheckPanel::PinputErrMouseMove(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint at = event->globalPosition().toPoint();
    // Example: a press at (100, 100) and a move to (110, 95) move the panel by (10, -5). (110, 95)
    // then becomes the point the next move is measured from.
    move(pos() + (at - dragLast_));
    dragLast_ = at;
}

void EntryCheckPanel::PinputErrMouseUp(QMouseEvent* event)
{
    // Releases of other buttons leave a drag going.
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

} // namespace carelog
