/*
 * Shows the terms and the privacy text in one plain-text browser, switching between them with two
 * tab buttons whose looks mark the shown one. At construction it records the geometry of every
 * child widget. The maximise button then either stretches them all to the screen's available area
 * or puts them back from those records, both through onInit.
 */
#include "account/InforForm.h"
#include "ui_InforForm.h"

#include "shell/WindowDrag.h"
#include "shell/WindowLooks.h"
#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

namespace {

QString tabLook(bool active)
{
    return QStringLiteral("QPushButton{background: transparent; border: none; color: %1; font: 16px \"Microsoft YaHei UI\";}")
        .arg(active ? QStringLiteral("rgb(144, 204, 255)") : QStringLiteral("rgb(94, 150, 205)"));
}

} // namespace

InforForm::InforForm(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::InforForm)
{
    ui->setupUi(this);
    new WindowDrag(this);
    makeModalFrameless(this);

    showText(termsText);
    ui->textBrowserLeft->horizontalScrollBar()->hide();
    ui->textBrowserLeft->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->inforLabel->setWordWrap(true);

    // Centred on the whole desktop, all screens together.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);

    // findChildren is recursive, so nested widgets are recorded too, each in its own parent's
    // coordinates; widgets made after this point have no record and are left alone by onInit.
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children)
        childGeometries.append(new ChildGeometry{child->x(), child->y(), child->height(), child->width(), child});

    ui->minBtn->setStyleSheet(WindowLooks::pictureButton(QStringLiteral(":/Img/XM.png"), QStringLiteral(":/Img/XA.png")));
    ui->closeBtn->setStyleSheet(WindowLooks::pictureButton(QStringLiteral(":/Img/GM.png"), QStringLiteral(":/Img/GA.png")));
    setMaxButtonLook(false);
    // The terms tab starts lit, matching the text shown above.
    setTabLooks(true);
    ui->minBtn->hide();
}

InforForm::~InforForm()
{
    // The records are owned by this list; the widgets they point at belong to the dialog.
    qDeleteAll(childGeometries);
    delete ui;
}

void InforForm::showText(const QString& text)
{
    // The server's terms files hold plain text: nothing in them is taken for markup or links.
    ui->textBrowserLeft->setPlainText(text);
}

void InforForm::onInitWidget(const QString& text)
{
    showText(text);
}

void InforForm::setTabLooks(bool termsActive)
{
    ui->pushButton02->setStyleSheet(tabLook(termsActive));
    ui->pushButton02_2->setStyleSheet(tabLook(!termsActive));
}

void InforForm::setMaxButtonLook(bool maximised)
{
    ui->maxBtn->setStyleSheet(maximised ? WindowLooks::pictureButton(QStringLiteral(":/Img/ZM.png"), QStringLiteral(":/Img/ZA.png"))
                                        : WindowLooks::pictureButton(QStringLiteral(":/Img/DM.png"), QStringLiteral(":/Img/DA.png")));
}

void InforForm::on_pushButton02_clicked()
{
    showText(termsText);
    setTabLooks(true);
}

void InforForm::on_pushButton02_2_clicked()
{
    showText(privacyText);
    setTabLooks(false);
}

void InforForm::on_LanBtn_2_clicked()
{
    accept();
}

void InforForm::on_LanBtn_clicked()
{
    reject();
}

void InforForm::on_closeBtn_clicked()
{
    reject();
}

void InforForm::on_minBtn_clicked()
{
    setWindowState(Qt::WindowMinimized);
}

void InforForm::on_maxBtn_clicked()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The window state is switched first and onInit follows; the restore branch ignores the height
    // and width it is given.
    if (windowState() == Qt::WindowMaximized) {
        setWindowState(Qt::WindowNoState);
        onInit(false, available.height(), available.width());
        setMaxButtonLook(false);
    } else {
        setWindowState(Qt::WindowMaximized);
        onInit(true, available.height(), available.width());
        setMaxButtonLook(true);
    }
}

void InforForm::onInit(bool scaled, int height, int width)
{
    if (!scaled) {
        if (childGeometries.isEmpty())
            return;
        for (const ChildGeometry* record : qAsConst(childGeometries))
            record->widget->setGeometry(record->x, record->y, record->width, record->height);
        update();
        return;
    }
    // Scales each widget's current geometry, not its record: on a 1920 x 1040 area fx is 1.92 and
    // fy about 1.733, so a widget at 100, 50 sized 200 x 30 moves to 192, 86 at 384 x 52, the int
    // casts cutting the fractions.
    const double fx = width / double(designWidth);
    const double fy = height / double(designHeight);
    for (const ChildGeometry* record : qAsConst(childGeometries)) {
        const QRect now = record->widget->geometry();
        record->widget->setGeometry(int(now.x() * fx), int(now.y() * fy), int(now.width() * fx),
                                    int(now.height() * fy));
    }
    update();
}
