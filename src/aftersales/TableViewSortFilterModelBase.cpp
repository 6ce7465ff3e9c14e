#include "aftersales/TableViewSortFilterModelBase.h"

#include <QRegularExpression>

TableViewSortFilterModelBase::TableViewSortFilterModelBase(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

bool TableViewSortFilterModelBase::matches(const QModelIndex& index) const
{
    return index.data(Qt::DisplayRole).toString().contains(filterRegularExpression());
}

bool TableViewSortFilterModelBase::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* model = sourceModel();
    // An invalid expression matches nothing; asking it would only warn once per row.
    if (!model || !filterRegularExpression().isValid())
        return false;

    for (QModelIndex ancestor = sourceParent; ancestor.isValid(); ancestor = ancestor.parent()) {
        if (matches(ancestor))
            return true;
    }

    const int columns = model->columnCount();
    for (int column = 0; column < columns; ++column) {
        if ((filterColumn == -1 || filterColumn == column)
            && matches(model->index(sourceRow, column, sourceParent)))
            return true;
    }

    const QModelIndex row = model->index(sourceRow, 0, sourceParent);
    if (!row.isValid())
        return false;
    for (int child = 0; child < model->rowCount(row); ++child) {
        if (filterAcceptsRow(child, row))
            return true;
    }
    return false;
}
