#pragma once
// What the list grid shows: the data rows of a month's list, the column
// titles as its fixed title row.
#include "kitiranlist.h"

#include <QAbstractTableModel>

namespace carelog {

class KitiranModel : public QAbstractTableModel {
    Q_OBJECT
public:
    KitiranModel(const KitiranList& list, QObject* parent);

    // The list changed as a whole, or in row `row` (counted from 1).
    void reload();
    void rowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const KitiranList& list_;
};

} // namespace carelog
