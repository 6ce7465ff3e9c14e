#include "service/ListViews.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QListView>

namespace {

// The rows are single lines of one font: measuring the first gives them all. Measured one by
// one, a list of the server's product types (up to 100 000) took seconds at every restyle.
void measureOnce(QAbstractItemView* view)
{
    if (auto* list = qobject_cast<QListView*>(view))
        list->setUniformItemSizes(true);
}

} // namespace

void usePlainListView(QComboBox* box)
{
    auto* view = new QListView;
    measureOnce(view);
    box->setView(view);
}

void styleCompleterPopup(QCompleter* completer)
{
    measureOnce(completer->popup());
    completer->popup()->setStyleSheet(QStringLiteral(
        "QAbstractItemView{font: 14px \"Microsoft YaHei UI\"; color: white; background: #0B2450;"
        " border: 1px solid #10407C; selection-background-color: rgb(28, 99, 164);}"));
}
