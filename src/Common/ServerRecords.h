#pragma once

#include <QString>
#include <QStringList>

// Records filled from the server files and the product-id tables.

// One transmitter model of the firmware catalogue; the lists hold one entry per release.
struct SendorDate
{
    QString name;
    QString photo;
    QStringList notes;
    QStringList manualFiles;
    QStringList helpFiles;
    QStringList firmwareFiles;
    QStringList flashFiles;
};

// One receiver model of the firmware catalogue; the lists hold one entry per release.
struct GeterDate
{
    QString name;
    QStringList versions;
    QStringList firmwareFiles;
    QStringList manualFiles;
    QStringList helpFiles;
    QStringList notes;
};

// One slideshow picture of the home page.
struct MainPictureSet
{
    QString name;
    QString http;
    QString path;
    QString file;
};

// One link button of the home page; entries 1 to 5 are page 1, 6 to 10 page 2, and so on.
struct MainDeviceVideoSet
{
    int page = 0;
    QString name;
    QString http;
};

// One picture of the contact page.
struct ContactUsCode
{
    QString name;
    QString http;
    QString path;
    QString file;
};

// One FAQ section: entry j of contents answers question j of children.
struct FQAQuestion
{
    QString root;
    QStringList children;
    QStringList contents;
};

// One line of the model-compatibility list.
struct ModuleInput
{
    QString model;
    QStringList compatibleModels;
};

// One row of the transmitter product-id table, columns in file order.
struct SendorContent
{
    QString model;
    QString productId;
    QString fileFlag;
    QString exportFlag;
    QString importFlag;
    QString progressFlag;
    QString deviceKind;
};

// Marks an RF-module row of the transmitter table.
inline const QString DeviceKindRfModule = QStringLiteral("3");

// One row of the receiver product-id table, columns in file order; columns 3 to 8 are kept as read.
struct GeterContent
{
    QString model;
    QString productId;
    QString infoValue;
    QString column3;
    QString column4;
    QString column5;
    QString column6;
    QString column7;
    QString column8;
};
