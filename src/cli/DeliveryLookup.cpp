// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeliveryLookup.h"

#include "RecordPrinter.h"
#include "link/operations/DeliveryState.h"

// Reads the log once and indexes its parts by record, so each later query builds the same key from
// a record's stamp and text and looks it up. A query that finds nothing leaves the caller's object
// as it was.
DeliveryLookup::DeliveryLookup(const DataPaths& paths) {
    DeliveryLog log;
    log.Load(paths.File(DeliveryLog::FileName()), nullptr); // a damaged log tells nothing
    m_byRecord = log.ByRecord();
}

bool DeliveryLookup::Of(const CSMS& r, QJsonObject& out) const {
    if (m_byRecord.isEmpty() || !r.IsInFolder(Folder::Sent()))
        return false;
    const auto it =
        m_byRecord.constFind(DeliveryLog::RecordKey(DeliveryState::RecordStamp(r), r.m_strText));
    if (it == m_byRecord.constEnd())
        return false;
    const DeliveryState d = DeliveryState::Of(r, *it);
    if (!d.known)
        return false;
    out = RecordPrinter::DeliveryJson(d);
    return true;
}
