#include "aftersales/TableViewSortFilterModelBase.h"

#include <QRegularExpression>

TableViewSortFilterModelBase::TableViewSortFilterModelBase(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Held as a regular expression from the start: while the proxy keeps its default filter, Qt
    // builds and compiles a new expression at every request for it, once per row tested.
    setFilterRegularExpression(QRegularExpression());
}

bool TableViewSortFilterModelBase::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* model = sourceModel();
    const QRegularExpression expression = filterRegularExpression();
    // An invalid expression matches nothing; asking it would only warn once per row.
    if (!model || !expression.isValid())
        return false;
    // An empty expression is found in every text, the row's own included.
    if (expression.pattern().isEmpty() && filterColumn == -1)
        return true;

    for (QModelIndex ancestor = sourceParent; ancestor.isValid(); ancestor = ancestor.parent()) {
        if (matches(ancestor, expression))
            return true;
    }
    return rowOrDescendantMatches(sourceRow, sourceParent, expression);
}

bool TableViewSortFilterModelBase::matches(const QModelIndex& index, const QRegularExpression& expression)
{
    return index.data(Qt::DisplayRole).toString().contains(expression);
}

// The ancestors of a descendant are this row and the rows above it, already found not to match.
bool TableViewSortFilterModelBase::rowOrDescendantMatches(int sourceRow, const QModelIndex& sourceParent,
                                                          const QRegularExpression& expression) const
{
    const QAbstractItemModel* model = sourceModel();
    const int columns = model->columnCount();
    for (int column = 0; column < columns; ++column) {
        if ((filterColumn == -1 || filterColumn == column)
            && matches(model->index(sourceRow, column, sourceParent), expression))
            return true;
    }

    const QModelIndex row = model->index(sourceRow, 0, sourceParent);
    if (!row.isValid())
        return false;
    for (int child = 0; child < model->rowCount(row); ++child) {
        if (rowOrDescendantMatches(child, row, expression))
            return true;
    }
    return false;
}
