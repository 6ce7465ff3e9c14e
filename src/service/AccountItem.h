#pragma once

#include <QWidget>

class QLabel;
class QMouseEvent;
class QPushButton;

// One row of an attachment list: the file's display name and a delete button. The row reports
// a click on itself and on its button; its owner removes it.
class AccountItem : public QWidget
{
    Q_OBJECT
public:
    explicit AccountItem(QWidget* parent = nullptr);

    void setAccountNumber(const QString& text);
    QString getAccountNumber() const;

signals:
    void removeAccount(const QString& text);
    void showAccount(const QString& text);

private slots:
    void removeAccount();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed = false;
    QLabel* accountLabel;
    QPushButton* deleteButton;
};
