#pragma once
// The grid SGuser over the register's records: rows 1 to 999 (view rows 0 to
// 998), column 0 the row number, columns 1 to 11 the fields, 12 to 14 empty.
// The fields of a record can be edited in place, by the checks of "追加": an
// empty staff number or name, a staff number that another record holds and a
// value that would not read back are refused, and the password is typed as
// such and stored scrambled.
#include "userfile.h"

#include <QAbstractTableModel>

namespace staffreg {

class UserGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 15;

    UserGridModel(StaffRegister& reg, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Shows the register again after it changed.
    void refresh();
    // Writes the column titles again.
    void showTitles();
    // The message of the last refused edit (emptied by taking it).
    QString takeRefusal();

signals:
    void edited(int row); // a field of record row `row` (1..999) was changed in place
    void refused(); // an edit in place was refused: see takeRefusal()

private:
    StaffRegister& reg_;
    QString refusal_;
};

} // namespace staffreg
