// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QDateTime>
#include <QString>

// The feedback form's rules: its limits, the maker's number of this build and the record sent.
namespace FeedbackMessage {

constexpr int kNameLimit = 10;
constexpr int kEmailLimit = 30;
constexpr int kCommentLimit = 110;

// The feedback number this build was configured with (MRSMS_FEEDBACK_NUMBER), when it is in
// international form ("+" and digits); else empty: feedback is not set up.
QString BuildNumber();
// "+" followed by 6 to 20 digits.
bool IsInternational(const QString& number);

// The record handed to the silent send: "name:email:comment" to number, stamped now.
CSMS Record(const QString& name, const QString& email, const QString& comment,
            const QString& number, const QDateTime& now);

} // namespace FeedbackMessage
