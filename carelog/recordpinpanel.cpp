/*
 * Framed PIN prompt whose controls are built on first use. ask stores the expected PIN, empties
 * and centres the field, and focuses it. Enter checks the typed text against that PIN: a mismatch
 * shows a message and keeps the panel open, and a match withdraws the panel and emits pinAccepted.
 * The cancel link withdraws the panel and emits cancelled.
 */
#include "recordpinpanel.h"

#include "formkit.h"
#include "messages.h"
#include "visitinput.h"

#include "common/textrules.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace carelog {

RecordPinPanel::RecordPinPanel(QWidget* parent) : FirstUsePanel(parent, "PrirekiPass") {}

void RecordPinPanel::build()
{
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* pass = new QGridLayout(this);
    auto* note = textLabel(QStringLiteral("この記録にはセキュリティパスワードがかかっています。"
                                          "表示するには、パスワードの入力が必要です。"),
                           this);
    note->setWordWrap(true);
    pass->addWidget(note, 0, 0, 1, 3);
    ErirekiPass = fixedEdit("ErirekiPass", this, 90);
    ErirekiPass->setEchoMode(QLineEdit::Password);
    pass->addWidget(ErirekiPass, 1, 0);
    pass->addWidget(redLabel(QStringLiteral("エンター"), this), 1, 1);
    LrirekiPassCan = Named(new LinkLabel(QStringLiteral("表示中止"), this), "LrirekiPassCan");
    pass->addWidget(LrirekiPassCan, 1, 2, Qt::AlignRight);
    setFixedWidth(340);
    adjustSize();

    onKeyPress(ErirekiPass, [this](int key) { return ErirekiPassKeyPress(key); });
    connect(LrirekiPassCan, &LinkLabel::clicked, this, guardedSlot([this] { LrirekiPassCanClick(); }));
}

void RecordPinPanel::ask(int pin, QWidget* area)
{
    ensureBuilt();
    pin_ = pin;
    ErirekiPass->clear();
    // The panel is centred across the area and placed a third of the way down: for a 900×600 area
    // and a 340×120 panel it goes to (280, 160).
    move((area->width() - width()) / 2, (area->height() - height()) / 3);
    show();
    raise();
    ErirekiPass->setFocus();
}

void RecordPinPanel::withdraw()
{
    pin_ = 0;
    // The field exists only after build, and withdraw may be called before the first ask.
    if (built())
        ErirekiPass->clear();
    hide();
}

bool RecordPinPanel::ErirekiPassKeyPress(int key)
{
    if (key != kEnterKey)
        return false;
    if (!TypedPinMatches(tavor::EditText(ErirekiPass), pin_)) {
        plat::showMessage(kWrongPinMessage);
        return true;
    }
    // The panel is withdrawn before the signal, so the stored PIN is already 0 and the field empty
    // when a receiver opens the record.
    withdraw();
    emit pinAccepted();
    return true;
}

void RecordPinPanel::LrirekiPassCanClick()
{
    withdraw();
    emit cancelled();
}

} // namespace carelog
