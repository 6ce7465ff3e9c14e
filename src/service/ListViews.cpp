#include "service/ListViews.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QListView>

void usePlainListView(QComboBox* box)
{
    box->setView(new QListView);
}

void styleCompleterPopup(QCompleter* completer)
{
    completer->popup()->setStyleSheet(QStringLiteral(
        "QAbstractItemView{font: 14px \"Microsoft YaHei UI\"; color: white; background: #0B2450;"
        " border: 1px solid #10407C; selection-background-color: rgb(28, 99, 164);}"));
}
