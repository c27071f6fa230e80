#pragma once
// The editors of the grid SGuser: the password cell is typed as the input
// panel's password edit is, masked with "*" while the panel masks its own
// (and shown while "表示" shows it), with the input method off.
#include <QStyledItemDelegate>

#include <functional>

namespace staffreg {

class PasswordCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `masked` tells whether the input panel masks the password now.
    PasswordCellDelegate(std::function<bool()> masked, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    std::function<bool()> masked_;
};

} // namespace staffreg
