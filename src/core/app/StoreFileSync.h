// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ByteSink.h"
#include "CSMS.h"
#include "StoreArchive.h"

#include <QString>
#include <functional>
#include <memory>

class RecordTable;

// What the store file holds of the records in memory, and the file as it was then, so that a
// save after records were only added at the tail appends them instead of writing the whole
// file again: a retrieval into a large store then costs what it adds, not what the store holds.
//
// An append writes the new records after the last one and syncs them before the count at the
// head names them, so a crash at any point leaves a file that reads as before or as after (the
// reader stops after the counted records). A failed append puts the old count back and cuts
// the file to its old end.
class StoreFileSync {
public:
    using SinkFilter = std::function<std::unique_ptr<ByteSink>(ByteSink& file)>;

    // A file as seen by the kernel: replaced, appended to or touched by anyone, it differs.
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint32 mode = 0; // not compared: a change of mode is no change of the contents
        bool operator==(const Stamp& o) const {
            return device == o.device && inode == o.inode && size == o.size &&
                   modifiedNs == o.modifiedNs;
        }
    };
    static bool StampOf(int fd, Stamp& stamp);
    static bool StampOf(const QString& path, Stamp& stamp); // the path itself, not a link's target

    // After a load or a save: the file, as stamped, holds the live records of the table's
    // first slots (up to slots) in this layout.
    void Matched(const StoreArchive::Layout& layout, const Stamp& stamp, size_t slots);
    // Memory changed otherwise than by adding records at the tail.
    void Forget() { m_known = false; }

    enum class Outcome {
        Appended, // the file now holds every record (nothing needed writing when none was new)
        Rewrite,  // an append cannot do it: write the whole file
        Failed,   // the append failed; the file is as it was, why says what went wrong
    };
    // Writes the records of the slots after those the file holds; no record before them may
    // have changed since (Forget otherwise).
    Outcome Append(const QString& path, const RecordTable& records, const SinkFilter& filter,
                   QString* why);

private:
    bool CanFollow(const RecordTable& records) const;
    void Restore(int fd) const;

    bool m_known = false;
    StoreArchive::Layout m_layout;
    Stamp m_stamp;
    size_t m_slots = 0; // the table's slots the file holds
};
