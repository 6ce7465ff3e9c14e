#pragma once

#include <QSortFilterProxyModel>

class QRegularExpression;

// Filter proxy of the FAQ tree: a row stays when the filter expression is found in its own
// text, in an ancestor's text or in a descendant's text, so a matching question keeps its
// section and a matching section keeps all its questions. An expression that is not valid
// keeps no row.
class TableViewSortFilterModelBase : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TableViewSortFilterModelBase(QObject* parent = nullptr);

    // The one column whose text is tested, or -1 for every column.
    int filterColumn = -1;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    static bool matches(const QModelIndex& index, const QRegularExpression& expression);
    bool rowOrDescendantMatches(int sourceRow, const QModelIndex& sourceParent,
                                const QRegularExpression& expression) const;
};
