#include "usergridmodel.h"

#include "staffrules.h"

#include "common/textrules.h"

namespace staffreg {

UserGridModel::UserGridModel(StaffRegister& reg, QObject* parent) : QAbstractTableModel(parent), reg_(reg) {}

int UserGridModel::rowCount(const QModelIndex& parent) const
{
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
    return reg_.rows[row][std::size_t(column - 1)];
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
    QString& cell = reg_.rows[std::size_t(index.row())][std::size_t(field)];
    if (cell == text)
        return true;
    const QString refusal = FieldRefusal(field, text, reg_.encoding);
    if (!refusal.isEmpty()) {
        refusal_ = refusal;
        emit refused();
        return false;
    }
    cell = text;
    emit dataChanged(index, index);
    emit edited();
    return true;
}

void UserGridModel::refresh()
{
    emit dataChanged(index(0, 0), index(kMaxUserRows - 1, kColumns - 1));
}

void UserGridModel::showTitles()
{
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

QString UserGridModel::takeRefusal()
{
    return std::exchange(refusal_, QString());
}

} // namespace staffreg
