#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
struct ContactUsCode;

namespace Ui { class Widget04Form; }

// The personal centre's contact page: the maker's contact texts, five code pictures and three
// photos with captions that open their links, all from the promotion server file.
class Widget04Form : public QWidget
{
    Q_OBJECT
public:
    explicit Widget04Form(QWidget* parent = nullptr);
    ~Widget04Form() override;

    // The body text shows at most this many characters.
    static constexpr int BodyLimit = 240;

private slots:
    void onDealBtnFun();
    void onDealBtnFun01();

private:
    void fillSlots(const QList<ContactUsCode>& entries, const QList<QLabel*>& labels,
                   const QList<QPushButton*>& buttons, void (Widget04Form::*slot)());
    static void openEntryLink(QObject* sender, const QList<ContactUsCode>& entries);

    QList<QLabel*> codeLabels;
    QList<QPushButton*> codeButtons;
    QList<QLabel*> photoLabels;
    QList<QPushButton*> photoButtons;
    Ui::Widget04Form* ui;
};
