#pragma once

#include <QString>

// The paging of the model lists: 20 entries to a page, the label "page/pages", and whether the
// page buttons are offered. With no entry the page count is 0 and the label reads 1/0.
class ListPaging
{
public:
    static constexpr int PageSize = 20;

    // Starts again on the first page of `count` entries.
    void reset(int count)
    {
        m_count = count;
        m_page = 0;
    }

    int currentPage() const { return m_page; }
    int pageCount() const { return m_count / PageSize + (m_count % PageSize > 0 ? 1 : 0); }
    // Index of the first entry of the page shown, and how many entries it shows.
    int firstIndex() const { return PageSize * m_page; }
    int shownCount() const { return qBound(0, m_count - firstIndex(), PageSize); }
    QString label() const { return QStringLiteral("%1/%2").arg(m_page + 1).arg(pageCount()); }

    // The previous-page button is hidden on the first page; the next-page button is hidden on
    // the last page when there is exactly one page or after paging onto the last one.
    bool isFirst() const { return m_page == 0; }
    bool isLast() const { return PageSize * (m_page + 1) >= m_count; }

    // Move one page; false (and nothing changes) when there is no such page.
    bool next()
    {
        if (isLast())
            return false;
        ++m_page;
        return true;
    }
    bool previous()
    {
        if (m_page < 1)
            return false;
        --m_page;
        return true;
    }

private:
    int m_count = 0;
    int m_page = 0;
};
