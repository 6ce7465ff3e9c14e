#pragma once

#include <QWidget>

class FAQuestionWidgetForm;
class PersoonlyClassForm;
class ProductWidgetForm;
class QDevicesWidgetForm;
class QHomeWidgetForm;
class QMenu;
class QPushButton;
class RepairWidgetForm;
namespace Ui { class MainWidget; }

// The main window after start-up: five pages selected by the buttons along its top edge, a person
// menu that opens the personal centre or logs out, its own minimise and close buttons; it moves
// by dragging. Every page switch, the person menu, log-out and close return an attached
// transmitter to normal mode, after any device job that is still running.
class MainWidget : public QWidget
{
    Q_OBJECT
public:
    // Page index: the stack index and the page buttons' "name" property.
    enum eWidget { HomePage = 0, DevicesPage = 1, RepairPage = 2, FaqPage = 3, ProductPage = 4 };

    explicit MainWidget(QWidget* parent = nullptr);
    ~MainWidget() override;

    // Restyles the page buttons, shows page `index` and sends the normal-mode command.
    void onModifyButton(eWidget index);

    QHomeWidgetForm* homePage = nullptr;
    QDevicesWidgetForm* devicesPage = nullptr;
    RepairWidgetForm* repairPage = nullptr;
    FAQuestionWidgetForm* faqPage = nullptr;
    ProductWidgetForm* productPage = nullptr;
    PersoonlyClassForm* personalCentre = nullptr;

public slots:
    void onBtnBottomFunction();
    void onMiniBtnFunction();
    void onCanselBtnFunction();
    void onMenuBtnFunction();
    void onPersonReturn();
    void onDealCurretIndex(int index);
    void onDealExitFun();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onInitMainWidget();
    void buildPersonMenu();
    QPushButton* pageButton(int index) const;
    // Sends the normal-mode command now, or once the running device jobs have ended.
    void sendNormalModeAfterJobs();
    // The person button's look: white while the pointer is over it, blue otherwise.
    void showPersonHover(bool hovered);

    Ui::MainWidget* ui;
    QMenu* m_personMenu = nullptr;
    bool m_normalModeOwed = false;
    bool m_personHovered = false;
};
