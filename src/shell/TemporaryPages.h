#pragma once

// TEMPORARY: stand-ins for the pages that the main window and the splash create while the real
// pages are being written. Each block holds the least the main window and the splash call; when a
// real page lands (src/account, src/devicepages, src/service, same class names), delete its block
// here and in TemporaryPages.cpp and include the real header in its place.

#include "service/FAQuestionWidgetForm.h"
#include "service/ProductWidgetForm.h"
#include "service/RepairWidgetForm.h"

#include <QString>
#include <QWidget>

class QStackedWidget;

// ===== BEGIN stand-in QHomeWidgetForm (real page: src/account) ==============================
class QHomeWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit QHomeWidgetForm(QWidget* parent = nullptr);

    // True when a transmitter is connected; otherwise asks for the home page, tells the user and
    // returns false.
    bool onDealHomeBtnFun();

signals:
    void onSetCurrentIndex(int index);
    void onInitDeviceBtn(QString file, QString expor, QString impor);
};
// ===== END stand-in QHomeWidgetForm ==========================================================

// ===== BEGIN stand-in PersoonlyClassForm (real window: src/account) ==========================
class PersoonlyClassForm : public QWidget
{
    Q_OBJECT
public:
    explicit PersoonlyClassForm(QWidget* parent = nullptr);
    // Shows page `index`: 0 personal data, 1 system version, 2 contact us.
    void onSetCurrentWidget(int index);

signals:
    void ReturnSignal();

private:
    QStackedWidget* m_stack;
};
// ===== END stand-in PersoonlyClassForm =======================================================
