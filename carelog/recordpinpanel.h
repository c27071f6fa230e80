#pragma once
// The PIN panel (PrirekiPass) of a protected record: the record opens only
// when the nurse types its PIN.
#include "firstusepanel.h"

class QLineEdit;

namespace tavor {
class LinkLabel;
}

namespace carelog {

// Its controls are built at its first use.
class RecordPinPanel : public FirstUsePanel {
    Q_OBJECT
public:
    explicit RecordPinPanel(QWidget* parent);

    // Asks for `pin` (above 0), over the middle of `area`.
    void ask(int pin, QWidget* area);
    // Closes the panel without opening the record.
    void withdraw();

    bool ErirekiPassKeyPress(int key);
    void LrirekiPassCanClick();

    QLineEdit* ErirekiPass = nullptr;
    tavor::LinkLabel* LrirekiPassCan = nullptr; // "表示中止"

signals:
    void pinAccepted();
    void cancelled();

protected:
    void build() override;

private:
    int pin_ = 0; // the PIN asked for; 0 when none is
};

} // namespace carelog
