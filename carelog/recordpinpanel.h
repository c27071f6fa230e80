#pragma once
// The PIN panel (PrirekiPass) of a protected record: the record opens only
// when the nurse types its PIN.
#include <QFrame>

class QLineEdit;

namespace tavor {
class LinkLabel;
}

namespace carelog {

class RecordPinPanel : public QFrame {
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

private:
    int pin_ = 0; // the PIN asked for; 0 when none is
};

} // namespace carelog
