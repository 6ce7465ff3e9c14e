#pragma once

#include <QWidget>

namespace Ui { class FAQuestionWidgetForm; }
class QModelIndex;
class QMouseEvent;
class TableViewSortFilterModelBase;

// The FAQ page: sections and their questions as a tree beside the answer of the chosen
// question; the search button filters the tree by a case-insensitive regular expression.
class FAQuestionWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit FAQuestionWidgetForm(QWidget* parent = nullptr);
    ~FAQuestionWidgetForm() override;

private slots:
    void OnlineTreeViewDoubleClick(const QModelIndex& index);
    void on_pushButton_clicked();
    void onInitTree(const QString& text);

protected:
    // The window is not dragged from this page.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Ui::FAQuestionWidgetForm* ui;
    TableViewSortFilterModelBase* proxyModel;
};
