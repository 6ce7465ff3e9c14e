#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>

namespace Ui { class SelectUpdateForm; }

// The firmware chooser: the versions the online-device catalogue offers for the transmitter
// (kind 0), for the receiver linked to it (kind 1) or for any receiver model (kind 2, the forced
// update). The first version is chosen at once; a click chooses another. The choice is written
// into DataManager; exec() returns 1 when the user confirmed a chosen version (and its notes).
class SelectUpdateForm : public QDialog
{
    Q_OBJECT
public:
    // The parent is the firmware update page; the chooser opens centred over it.
    explicit SelectUpdateForm(QWidget* parent);
    ~SelectUpdateForm() override;

    void onInitType(int type);

    // The tree text of a firmware file: its file name without ".bin".
    static QString itemText(const QString& path);

    QString manualFile;
    QString helpFile;
    int updateType = 0;
    QString notesText;
    bool isSelected = true;

public slots:
    void sureBtn();
    void exitBtn();
    void helpBtn();
    void downBtn();
    void OnlineTreeViewDoubleClick(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Writes the catalogue entry of model `model` whose firmware file is `fileName` into
    // DataManager and the chooser; false when the catalogue holds no such file.
    bool matchCatalogue(const QString& model, const QString& fileName);
    void showFileButtons();
    bool requireChoice();

    Ui::SelectUpdateForm* ui;
};
