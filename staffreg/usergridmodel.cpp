/*
 * Shows the staff register as a table with a fixed 999 rows. Column 0 numbers the rows from 1, and
 * columns 1 to 11 show the fields of rows[r - 1]. Rows past the end of the register are blank and
 * not editable. An edit goes through CheckCellEdit. An accepted record replaces the whole row and
 * is announced by dataChanged and edited. A refusal is stored and announced by refused, and the
 * view fetches it with takeRefusal.
 */
#include "usergridmodel.h"

#include "staffrules.h"

#include "common/passscramble.h"
#include "common/textrules.h"

namespace staffreg {

UserGridModel::UserGridModel(StaffRegister& reg, QObject* parent) : QAbstractTableModel(parent), reg_(reg) {}

int UserGridModel::rowCount(const QModelIndex& parent) const
{
    // The row count never follows the register size; rows past its end simply show empty text.
    return parent.isValid() ? 0 : kMaxUserRows;
}

int UserGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant UserGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const std::size_t row = std::size_t(index.row());
    const int column = index.column();
    if (row >= reg_.rows.size() || column > kUserFieldCount)
        return QString();
    if (column == 0)
        return QString::number(index.row() + 1);
    const QString& stored = reg_.rows[row][std::size_t(column - 1)];
    // The password is typed as such: its editor starts from the password that
    // the stored form decodes to.
    if (role == Qt::EditRole && column - 1 == kPassword)
        return tavor::PassScramble(stored, tavor::ScrambleMode::Decode);
    return stored;
}

QVariant UserGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    const QStringList& titles = UserColumnTitles();
    return section < titles.size() ? titles.at(section) : QString();
}

Qt::ItemFlags UserGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool field = index.column() >= 1 && index.column() <= kUserFieldCount;
    if (field && std::size_t(index.row()) < reg_.rows.size())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool UserGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = index.column() - 1;
    const QString text = tavor::FromEdit(value.toString());
    // Text equal to what the editor started from changes nothing and counts as accepted. An
    // unchanged password is therefore neither checked nor stored again.
    if (data(index, Qt::EditRole).toString() == text)
        return true;
    // CheckCellEdit takes the 1-based grid row, and the record it returns replaces the whole row.
    const CheckedUser checked = CheckCellEdit(reg_, index.row() + 1, field, text);
    if (!checked.refusal.isEmpty()) {
        refusal_ = checked.refusal;
        emit refused();
        return false;
    }
    reg_.rows[std::size_t(index.row())] = checked.record;
    emit dataChanged(index, index);
    // edited reports the 1-based grid row, matching the row numbers shown in column 0.
    emit edited(index.row() + 1);
    return true;
}

void UserGridModel::refresh()
{
    // Covers every cell of the fixed grid, since the register can change without passing through
    // setData.
    emit dataChanged(index(0, 0), index(kMaxUserRows - 1, kColumns - 1));
}

void UserGridModel::showTitles()
{
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

QString UserGridModel::takeRefusal()
{
    // Returns the last refusal once and leaves it empty for the next edit.
    return std::exchange(refusal_, QString());
}

} // namespace staffreg
