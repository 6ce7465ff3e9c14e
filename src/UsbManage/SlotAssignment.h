#pragma once

#include "UsbManage/ModelShowList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Where each model of a loaded model file goes on the attached transmitter: the state behind
// the import slot-assignment dialog, free of widgets. On the left one box per file model, on the
// right one row per slot position of the transmitter. Ticked boxes are added to the first free
// rows (also rows holding a transmitter model, which will be overwritten); an assigned row can be
// selected, moved one row up or down, removed, or all rows reset. order() turns the assignment
// into the display order the transmitter gets and the slot of every file model.
class SlotAssignment
{
public:
    // Order bytes carry 7-bit slot numbers and 0x7F marks an empty position, so no more rows
    // than that can be told apart.
    static constexpr int MaxRows = 127;
    static const QString EmptyRowName;  // "---": a row that holds no transmitter model

    enum class RowLook { Free, Assigned, Selected };
    enum class BoxLook { Normal, Greyed };

    struct Box
    {
        QString name;
        bool ticked = false;
        bool enabled = true;
        BoxLook look = BoxLook::Normal;
    };

    struct Row
    {
        QString oldName;     // the transmitter model at this position, or "---"
        QString newName;     // the file model assigned to the row; empty while free
        int fileIndex = -1;  // its box; -1 while free
        RowLook look = RowLook::Free;

        bool assigned() const { return fileIndex >= 0; }
        // What the row shows: the name it will hold, and the name an assignment replaces.
        QString label1() const { return assigned() ? newName : oldName; }
        QString label2() const { return assigned() ? oldName : QString(); }
    };

    // The hand-over to the import job and the order write.
    struct Order
    {
        QList<int> slotMap;      // per file model: its target slot, or -1
        QStringList modelNames;  // per file model: its name when assigned, else empty
        int positions = 0;       // number of rows
        QByteArray payload;      // 256 bytes of display order
    };

    // `deviceModels` in the transmitter's display order; rows = slotCount, at most MaxRows.
    SlotAssignment(const QStringList& fileNames, const QList<modelShowList>& deviceModels,
                   int slotCount);

    const QList<Box>& boxes() const { return m_boxes; }
    const QList<Row>& rows() const { return m_rows; }
    int selectedRow() const { return m_selected; }

    void setTicked(int box, bool ticked);
    void tickAll(bool ticked);

    // More ticked boxes that can still be placed than free rows: the surplus will not be placed.
    bool addOverflows() const;
    void add();
    // A click on a row: selects it when it is assigned.
    void select(int row);
    void moveSelectionDown();
    void moveSelectionUp();
    void removeSelected();
    void reset();

    bool canMoveDown() const;
    bool canMoveUp() const;
    bool canRemove() const { return m_selected >= 0; }
    bool canConfirm() const;
    bool canAdd() const;

    Order order() const;

private:
    int firstFreeRow() const;
    void restyleRows();
    void swapWithSelected(int neighbour);

    QList<Box> m_boxes;
    QList<Row> m_rows;
    QList<modelShowList> m_listed;  // the transmitter's models (flag 1), in display order
    int m_selected = -1;
};
