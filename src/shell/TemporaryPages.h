#pragma once

// TEMPORARY: stand-ins for the pages that the main window and the splash create while the real
// pages are being written. Each block holds the least the main window and the splash call; when a
// real page lands (src/account, src/devicepages, src/service, same class names), delete its block
// here and in TemporaryPages.cpp and include the real header in its place.

#include "account/PersoonlyClassForm.h"
#include "account/QHomeWidgetForm.h"
#include "service/FAQuestionWidgetForm.h"
#include "service/ProductWidgetForm.h"
#include "service/RepairWidgetForm.h"

#include <QDialog>
#include <QString>
#include <QWidget>

class QStackedWidget;

// ===== BEGIN stand-in UpdateWidgetForm and QDevicesWidgetForm (real pages: src/devicepages) ===
class UpdateWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateWidgetForm(QWidget* parent = nullptr);
    // Refills the panels from the store.
    void initWidget();
};

class QDevicesWidgetForm : public QWidget
{
    Q_OBJECT
public:
    explicit QDevicesWidgetForm(QWidget* parent = nullptr);

    // 100 or 0: back to the firmware tab and page 0; any other value shows that page.
    void onSetQDevicesForm(int index);
    // From a list page back to its start page (4 shows 2, 3 shows 1).
    void onInitWidget();

    UpdateWidgetForm* updatePage = nullptr;

public slots:
    // Shows the export and import tabs that the attached transmitter offers ("1").
    void onInitBtn(QString file, QString expor, QString impor);

private:
    QStackedWidget* m_stack;
};
// ===== END stand-in UpdateWidgetForm and QDevicesWidgetForm ==================================

// ===== BEGIN stand-in OnLineForm (real window: src/devicepages) ==============================
class OnLineForm : public QDialog
{
    Q_OBJECT
public:
    explicit OnLineForm(QWidget* parent = nullptr);
    void onLanBtnFun(bool chinese);
    // Ends the process at once with exit code 0.
    void onCanselBtnFunction();
};
// ===== END stand-in OnLineForm ===============================================================
