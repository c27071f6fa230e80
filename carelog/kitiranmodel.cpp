/*
 * Shows a KitiranList that another object owns and changes. The model holds only a reference, so
 * the owner must call reload after rebuilding the list, or rowChanged after changing one row, or
 * views keep their old rows.
 */
#include "kitiranmodel.h"

namespace carelog {

KitiranModel::KitiranModel(const KitiranList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

void KitiranModel::reload()
{
    beginResetModel();
    endResetModel();
}

void KitiranModel::rowChanged(int row)
{
    // The grid's 1-based row becomes the model's 0-based row, across all 15 columns.
    emit dataChanged(index(row - 1, 0), index(row - 1, kListColumns - 1));
}

int KitiranModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(list_.rows.size());
}

int KitiranModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kListColumns;
}

QVariant KitiranModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= list_.rows.size())
        return {};
    const QString& text = list_.rows.at(index.row())[index.column()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        QString shown = text;
        // Stored texts may break lines with CRLF; views get LF.
        return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    return {};
}

QVariant KitiranModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return ListTitles().value(section);
}

} // namespace carelog
