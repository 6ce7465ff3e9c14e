#pragma once

#include <QDialog>
#include <QList>
#include <QString>

namespace Ui { class InforForm; }

// Where one of the dialog's widgets sits at construction, to stretch it for a maximised
// window and to put it back on restore.
struct ChildGeometry
{
    int x;
    int y;
    int height;
    int width;
    QWidget* widget;
};

// The terms of service and privacy policy with their agree and disagree buttons. exec()
// returns 1 for agree, 0 for disagree or close. The caller hands both texts in; the dialog
// shows them as plain text.
class InforForm : public QDialog
{
    Q_OBJECT
public:
    explicit InforForm(QWidget* parent = nullptr);
    ~InforForm() override;

    // Shows text (the terms, as the dialog opens).
    void onInitWidget(const QString& text);
    // Scaled: stretches every widget to an area of height x width (measured against the
    // 1000 x 600 design). Not scaled: puts every widget back where it was built.
    void onInit(bool scaled, int height, int width);

    QString termsText;
    QString privacyText;

private slots:
    void on_closeBtn_clicked();
    void on_LanBtn_2_clicked();
    void on_LanBtn_clicked();
    void on_pushButton02_clicked();
    void on_pushButton02_2_clicked();
    void on_minBtn_clicked();
    void on_maxBtn_clicked();

private:
    void showText(const QString& text);
    void setTabLooks(bool termsActive);
    void setMaxButtonLook(bool maximised);

    const int designWidth = 1000;
    const int designHeight = 600;
    QList<ChildGeometry*> childGeometries;
    Ui::InforForm* ui;
};
