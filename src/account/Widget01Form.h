#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class ShowWidgetForm;

namespace Ui { class Widget01Form; }

// The personal centre's personal data page: the account's row of the server table PersonInfo,
// with the free contact fields editable and saved as a whole row. The mobile number and the
// e-mail address change only through the contact change dialog, which verifies the new one.
// The page publishes the contact list that the after-sales pages read (DataManager::userContact).
class Widget01Form : public QWidget
{
    Q_OBJECT
public:
    explicit Widget01Form(QWidget* parent = nullptr);
    ~Widget01Form() override;

    ShowWidgetForm* contactChangeDialog() const { return changeDialog; }

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void onSureBtn();
    void onChangePhonoBtn();
    void onChangMessageBtn();
    void onGetUser(QString address);

private:
    enum class Record { Unknown, Missing, Loaded };

    void loadRecord();
    bool save(const QString& key);
    void runChange(bool mail, QLineEdit* field);
    void showTip(const QString& text);
    void publishContact();

    Ui::Widget01Form* ui;
    ShowWidgetForm* changeDialog = nullptr;
    QString account;
    QString recordDate2;
    QString recordKey;
    QString recordDate;
    int infoTimerId = 0;
    // Whether the row was read: a row that could not be read (network) is never overwritten.
    Record record = Record::Unknown;
    QString verifiedAddress;
};
