#pragma once
// The pupil-ID list panel: the chosen grade's ID list in PupilId order,
// edited line by line as text. The list itself is the window's (a plain
// SeitoIdList); the panel adds, replaces and deletes its lines and keeps its
// buttons in step. Saving is the window's, told by saveClicked().
#include "rosterfiles.h"

#include <QFrame>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavor {
class LinkLabel;
}

namespace rostermk {

class SeitoIdPanel : public QFrame {
    Q_OBJECT
public:
    SeitoIdPanel(SeitoIdList& list, QWidget* parent);

    // Shows the list's lines afresh.
    void showList();
    // The editor and the buttons after a save.
    void afterSave();

    void LBseitoIDClick();
    void LaddIdDataClick();
    void BaddIdDataClick();
    void BeditIdDataClick();
    void BdelIdDataClick();
    void BcanIdDataClick();

signals:
    void gridClicked(); // "クラス名簿を表示"
    void saveClicked(); // "更新して保存"
    void changed();     // a line added, replaced or deleted

private:
    // The editor emptied; "修正", "選択行を削除" and "追加" disabled.
    void endEdit();
    // The editor's line as the list stores it (a blank in the name as the
    // full-width blank); none, after the message that names `row` and the
    // field, when it would not read back as an ID line.
    std::optional<QString> editorLine(const QString& row);
    void lineChanged();

    SeitoIdList& list_;
    QListWidget* LBseitoID = nullptr;
    QLineEdit* EseitoIDdata = nullptr;
    tavor::LinkLabel* LaddIdData = nullptr;
    QPushButton* BaddIdData = nullptr;
    QPushButton* BeditIdData = nullptr;
    QPushButton* BcanIdData = nullptr;
    QPushButton* BdelIdData = nullptr;
    QPushButton* BsaveIdData = nullptr;
};

} // namespace rostermk
