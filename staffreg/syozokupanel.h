#pragma once
// The settings panel Psettei: the working copies of the two affiliation lists
// and their items' editing; "更新" saves the chosen list.
#include "syozoku.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavor {
class LinkLabel;
}

namespace staffreg {

class SyozokuPanel : public QFrame {
    Q_OBJECT
public:
    explicit SyozokuPanel(QWidget* parent);

    const SyozokuLists& lists() const { return lists_; }
    // Loads both lists (the combo items follow: see comboItemsChanged()).
    // Returns 0.
    int LoadSyozokuLists();
    // 1 while "所属１を編集" is chosen, else 2.
    int chosenList() const;

    void LclosePsetClick();
    void LtuikaKMClick();
    void BaddKMClick();
    void LBsyozoku1Click();
    void LBsyozoku2Click();
    void BeditKMClick();
    void BdelKMClick();
    void BcanKMClick();
    void BsaveKMClick();

    QListWidget* LBsyozoku1 = nullptr;
    QListWidget* LBsyozoku2 = nullptr;
    QRadioButton* RBsyozoku1 = nullptr;
    QRadioButton* RBsyozoku2 = nullptr;
    QFrame* PinputKM = nullptr;
    QLabel* Lkoumokunum = nullptr;
    QLineEdit* Ekoumokuname = nullptr;
    QPushButton* BaddKM = nullptr;
    QPushButton* BeditKM = nullptr;
    QPushButton* BdelKM = nullptr;
    QPushButton* BcanKM = nullptr;
    QPushButton* BsaveKM = nullptr;
    tavor::LinkLabel* LtuikaKM = nullptr;
    tavor::LinkLabel* LclosePset = nullptr;

signals:
    // The combo items of the lists were loaded from their files again.
    void comboItemsChanged();

private:
    void build();
    QListWidget* listBox(int list) const;
    void showList(int list);
    // The selected item of a list box, or -1.
    int selectedItem(int list) const;
    void itemClicked(int list);
    // Puts `item` into the chosen list (at `row`, or appended when -1) when it
    // reads back; false (with a message) when it would not.
    bool storeItem(const QString& item, int row);
    // After "追加", "編集" and "削除": the item panel closed, "更新" enabled.
    void itemChanged();
    void closeItemInput();
    // "編集" and "削除" act only while the chosen list has a selected item.
    void updateItemButtons();

    SyozokuLists lists_;
    bool itemButtonsOn_ = false;
};

} // namespace staffreg
