// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CSMS.h"
#include "RecordTable.h"

#include <iterator>
#include <list>

// The store's records, head to tail, as CSMS values: each step makes the value of one record
// (its strings shared with the store, not copied). A walk sees records changed in place
// meanwhile (MarkRead, SetNames, MoveToFolder, ReplaceRecord) as they are now; one begun before
// records were added or removed may miss some of them, but it ends.
class StoreRecords {
public:
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = CSMS;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CSMS;

        Iterator() = default;
        Iterator(const RecordTable* table, size_t slot) : m_table(table), m_slot(slot) {}

        CSMS operator*() const { return m_table->Value(m_slot); }
        // it->m_strText: the value lives as long as the expression.
        struct Arrow {
            CSMS value;
            const CSMS* operator->() const { return &value; }
        };
        Arrow operator->() const { return Arrow{**this}; }
        // The id without making the value.
        RecordId Id() const { return m_table->At(m_slot).id; }

        Iterator& operator++() {
            m_slot = m_table->NextLive(m_slot + 1);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator& operator--() {
            m_slot = size_t(m_table->PreviousLive(m_slot));
            return *this;
        }
        Iterator operator--(int) {
            Iterator before = *this;
            --*this;
            return before;
        }
        // Past the table's end is the end, also for an end taken before records went.
        bool operator==(const Iterator& o) const {
            const bool atEnd = m_slot >= m_table->Slots();
            const bool otherAtEnd = o.m_slot >= o.m_table->Slots();
            return atEnd || otherAtEnd ? atEnd == otherAtEnd : m_slot == o.m_slot;
        }
        bool operator!=(const Iterator& o) const { return !(*this == o); }

    private:
        const RecordTable* m_table = nullptr;
        size_t m_slot = 0;
    };
    using const_iterator = Iterator;
    using iterator = Iterator;
    using value_type = CSMS;

    explicit StoreRecords(const RecordTable& table) : m_table(&table) {}

    Iterator begin() const { return Iterator(m_table, m_table->NextLive(0)); }
    Iterator end() const { return Iterator(m_table, m_table->Slots()); }
    Iterator cbegin() const { return begin(); }
    Iterator cend() const { return end(); }
    size_t size() const { return size_t(m_table->Count()); }
    bool empty() const { return m_table->Count() == 0; }
    CSMS front() const { return *begin(); }
    CSMS back() const { return *std::prev(end()); }

    const RecordTable& Table() const { return *m_table; }
    // Every record as a value of its own, head to tail.
    std::list<CSMS> ToList() const { return std::list<CSMS>(begin(), end()); }

private:
    const RecordTable* m_table;
};
