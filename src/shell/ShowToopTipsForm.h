#pragma once

#include <QDialog>

namespace Ui { class ShowToopTipsForm; }

// The application's one modal message box: a title, a text, up to two buttons and a close
// button. exec() returns 1 for the first button and for the close button (which also sets
// closeBtnUsed), 0 for the second button, Escape or a close from outside.
class ShowToopTipsForm : public QDialog
{
    Q_OBJECT
public:
    explicit ShowToopTipsForm(QWidget* parent = nullptr);
    ~ShowToopTipsForm() override;

    // An empty button text hides that button.
    void onInitWidget(const QString& title, const QString& text, const QString& okText,
                      const QString& cancelText);

    // Runs the box titled "提示" with `text` and the buttons `okText` and `cancelText`, and
    // returns what exec() returns; closeUsed, when given, tells whether the close button ended it.
    static int ask(const QString& text, const QString& okText, const QString& cancelText,
                   bool* closeUsed = nullptr);
    // Runs the box titled "提示" with `text` and the one button "确定".
    static void tell(const QString& text);

    // Set once the close button was pressed; never cleared.
    bool closeBtnUsed = false;

protected:
    // A close from outside only hides the box; exec() then returns 0.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_pushButton01_clicked();
    void on_pushButton02_clicked();
    void on_closeBtn_clicked();

private:
    Ui::ShowToopTipsForm* ui;
};
