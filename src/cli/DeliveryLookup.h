// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "link/operations/DeliveryLog.h"
#include "services/DataPaths.h"

#include <QHash>
#include <QJsonObject>

// What the delivery log says of the Sent records, for the commands that print records as
// JSON (list, conversation).
class DeliveryLookup {
public:
    // Reads the profile's delivery log; a missing or damaged one knows nothing.
    explicit DeliveryLookup(const DataPaths& paths);

    // The "delivery" object of a Sent record the log knows; false for any other record.
    bool Of(const CSMS& record, QJsonObject& out) const;

private:
    QHash<QString, QVector<DeliveryLog::Part>> m_byRecord;
};
