/*
 * Keeps the dialog's assignment in three lists: m_boxes for the file models, m_rows for slot
 * positions, and m_selected, an index into m_rows or -1. Box k and the row whose fileIndex is k
 * stay paired, because add, swapping, removeSelected and reset change both sides together. order
 * reads these pairs back as target slots and as the display-order payload.
 */
#include "UsbManage/SlotAssignment.h"

#include "UsbManage/DeviceCommands.h"

#include <QSet>

const QString SlotAssignment::EmptyRowName = QStringLiteral("---");

SlotAssignment::SlotAssignment(const QStringList& fileNames,
                               const QList<modelShowList>& deviceModels, int slotCount)
{
    for (const QString& name : fileNames)
        m_boxes.append({name, false, true, BoxLook::Normal});
    QStringList names;
    for (const modelShowList& model : deviceModels) {
        // Only flag-1 entries are transmitter models. An unnamed one is kept in m_listed but gives
        // no row name, so later names move up a row.
        if (model.flag != 1)
            continue;
        m_listed.append(model);
        if (!model.name.isEmpty())
            names.append(model.name);
    }
    // The row count comes from slotCount clamped to 0..MaxRows, not from the model count; rows
    // past the named models show EmptyRowName.
    const int rowCount = qBound(0, slotCount, MaxRows);
    for (int r = 0; r < rowCount; ++r)
        m_rows.append({r < names.size() ? names.at(r) : EmptyRowName, QString(), -1, RowLook::Free});
}

void SlotAssignment::setTicked(int box, bool ticked)
{
    if (box >= 0 && box < m_boxes.size())
        m_boxes[box].ticked = ticked;
}

void SlotAssignment::tickAll(bool ticked)
{
    for (Box& box : m_boxes)
        box.ticked = ticked;
}

int SlotAssignment::firstFreeRow() const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_rows.at(r).assigned())
            return r;
    return -1;
}

bool SlotAssignment::addOverflows() const
{
    int wanted = 0;
    for (const Box& box : m_boxes)
        wanted += box.ticked && box.enabled;
    int free = 0;
    for (const Row& row : m_rows)
        free += !row.assigned();
    return wanted > free;
}

void SlotAssignment::restyleRows()
{
    for (Row& row : m_rows)
        row.look = row.assigned() ? RowLook::Assigned : RowLook::Free;
}

void SlotAssignment::add()
{
    // The highlight goes; the selection stays until a placed box takes it.
    restyleRows();
    bool first = true;
    for (int k = 0; k < m_boxes.size(); ++k) {
        Box& box = m_boxes[k];
        if (!box.ticked)
            continue;
        const int free = box.enabled ? firstFreeRow() : -1;
        if (free >= 0) {
            Row& row = m_rows[free];
            row.newName = box.name;
            row.fileIndex = k;
            // Only the first placed box is selected. With boxes 0 and 2 ticked and rows 1 and 3
            // free, box 0 goes to row 1 and is selected, and box 2 goes to row 3.
            row.look = first ? RowLook::Selected : RowLook::Assigned;
            if (first)
                m_selected = free;
            first = false;
        }
        // Placed or not, a ticked box is used up until the next reset.
        box.ticked = false;
        box.enabled = false;
        box.look = BoxLook::Greyed;
    }
}

void SlotAssignment::select(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).assigned())
        return;
    m_selected = row;
    restyleRows();
    m_rows[row].look = RowLook::Selected;
}

void SlotAssignment::swapWithSelected(int neighbour)
{
    // Callers keep m_selected and neighbour in range. Moving onto an assigned row swaps the two
    // file models; moving onto a free row carries the model over and frees the old row.
    Row& from = m_rows[m_selected];
    Row& to = m_rows[neighbour];
    std::swap(from.newName, to.newName);
    std::swap(from.fileIndex, to.fileIndex);
    from.look = from.assigned() ? RowLook::Assigned : RowLook::Free;
    to.look = RowLook::Selected;
    m_selected = neighbour;
}

void SlotAssignment::moveSelectionDown()
{
    if (m_selected < 0 || m_selected + 1 >= m_rows.size())
        return;
    swapWithSelected(m_selected + 1);
}

void SlotAssignment::moveSelectionUp()
{
    if (m_selected < 1)
        return;
    swapWithSelected(m_selected - 1);
}

void SlotAssignment::removeSelected()
{
    if (m_selected < 0)
        return;
    Row& row = m_rows[m_selected];
    // The selected row is assigned here, because select and add only select assigned rows and a
    // swap carries the assignment along, so fileIndex names a real box.
    Box& box = m_boxes[row.fileIndex];
    box.enabled = true;
    box.ticked = false;
    box.look = BoxLook::Normal;
    row.newName.clear();
    row.fileIndex = -1;
    row.look = RowLook::Free;
    m_selected = -1;
}

void SlotAssignment::reset()
{
    for (Box& box : m_boxes)
        box = {box.name, false, true, BoxLook::Normal};
    for (Row& row : m_rows)
        row = {row.oldName, QString(), -1, RowLook::Free};
    m_selected = -1;
}

// With a single row, row 0 selected, moving down is offered and changes nothing.
bool SlotAssignment::canMoveDown() const
{
    if (m_selected < 0)
        return false;
    return m_selected == 0 || m_selected != m_rows.size() - 1;
}

bool SlotAssignment::canMoveUp() const
{
    return m_selected > 0;
}

bool SlotAssignment::canConfirm() const
{
    for (const Row& row : m_rows)
        if (row.assigned())
            return true;
    return false;
}

bool SlotAssignment::canAdd() const
{
    if (firstFreeRow() < 0)
        return false;
    for (const Box& box : m_boxes)
        if (box.ticked && box.enabled)
            return true;
    return false;
}

SlotAssignment::Order SlotAssignment::order() const
{
    const int rowCount = m_rows.size();
    // Row r stands for slot S[r]: first the slots of the transmitter's models in display
    // order, then the unused slot numbers in ascending order.
    QList<int> rowSlots;
    QSet<int> used;
    // With 4 rows and listed models in slots 2 and 0, rowSlots is 2, 0, 1, 3, so row 2 stands for
    // slot 1.
    for (const modelShowList& model : m_listed) {
        rowSlots.append(model.slot);
        used.insert(model.slot);
    }
    for (int slot = 0; slot < rowCount; ++slot)
        if (!used.contains(slot))
            rowSlots.append(slot);

    Order order;
    order.positions = rowCount;
    for (int k = 0; k < m_boxes.size(); ++k) {
        int found = -1;
        for (int r = 0; r < rowCount && found < 0; ++r)
            if (m_rows.at(r).fileIndex == k && m_rows.at(r).newName == m_boxes.at(k).name)
                found = r;
        order.slotMap.append(found < 0 ? -1 : rowSlots.at(found));
        order.modelNames.append(found < 0 ? QString() : m_boxes.at(k).name);
    }

    order.payload = QByteArray(256, '\0');
    int position = 0;
    for (int r = 0; r < rowCount; ++r) {
        // A position is written, in row order and with OrderUsedFlag, for every assigned row and
        // every row of a listed model. Assigned rows past the listed models are packed down over
        // skipped free rows, and the positions left up to rowCount get OrderEmpty.
        if (m_rows.at(r).assigned() || r < m_listed.size())
            order.payload[position++] = char((rowSlots.at(r) % 256) | OrderUsedFlag);
    }
    for (; position < rowCount; ++position)
        order.payload[position] = char(OrderEmpty);
    return order;
}
