#pragma once
// The draft panel (Pkakikake), lying over the right-hand column: the lines of
// the draft list; the nurse chooses the draft to open.
#include <QFrame>
#include <QStringList>

class QListWidget;

namespace tavor {
class LinkLabel;
}

namespace carelog {

class DraftPanel : public QFrame {
    Q_OBJECT
public:
    explicit DraftPanel(QWidget* parent);

    void showLines(const QStringList& lines);
    void LclosePkakikakeClick();

    QListWidget* LBkakikake = nullptr;
    tavor::LinkLabel* LclosePkakikake = nullptr;

signals:
    // The line of the draft the nurse chose.
    void draftChosen(const QString& line);
};

} // namespace carelog
