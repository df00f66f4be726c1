// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContactNameRebuilder.h"

#include "CContactTable.h"
#include "app/CMarvosa_smsDoc.h"
#include "services/Notifier.h"
#include "services/UserInterface.h"

#include <QString>

namespace {
QString LookingText(const QString& percent) {
    return QStringLiteral("Looking contacts : ##%").replace(QLatin1String("##"), percent);
}

// The contact found is the same with or without "+", since the lookup ignores it. It matters for
// an unknown number, which comes back as its own name: "+49170" gives "49170".
QString LookupWithoutPlus(QString number, const CContactTable& contacts) {
    number.remove(QLatin1Char('+'));
    return contacts.LookupContactName(number);
}
} // namespace

QString RebuildNameFor(const QString& numbers, const CContactTable& contacts) {
    if (!numbers.contains(QLatin1Char(';')))
        return LookupWithoutPlus(numbers, contacts);
    QString joined;
    // Empty pieces keep their place, so names and numbers stay aligned: with no contact found,
    // "111;" grows to "111;;" and the chop leaves "111;".
    for (const QString& piece : numbers.split(QLatin1Char(';')))
        joined += LookupWithoutPlus(piece, contacts) + QLatin1Char(';');
    joined.chop(1);
    return joined;
}

int RebuildContactNames(CMarvosa_smsDoc& store, const CContactTable& contacts, UserInterface& ui,
                        Notifier* notifier) {
    const MsgAnswer answer = ui.MessageBox(
        QStringLiteral("This process will search contact name based on mobile phone number. "
                       "Make sure the numbers already written to Outlook Contact. Do you want to "
                       "continue ?"),
        QStringLiteral("Confirmation"), MsgButtons::YesNo, MsgIcon::Question);
    if (answer != MsgAnswer::Yes)
        return -1;
    ui.SetWaitCursor(true);
    if (notifier)
        notifier->KeepDisplayAwake(true);
    // Taken once, as the base for the percentage and for the count reported at the end.
    const int n = store.Count();
    int k = 0;
    for (const CSMS& record : store.Records()) {
        ++k;
        // Single precision, as the progress has always been computed.
        const float percent = static_cast<float>(k) * (1.0f / static_cast<float>(n)) * 100.0f;
        ui.SetStatus(LookingText(QString::number(static_cast<int>(percent))));
        // A non-empty sender name selects the sender side, otherwise the recipients are looked up.
        // The other name is passed back as stored, because SetNames takes both.
        if (!record.m_strFrom.isEmpty())
            store.SetNames(record.m_nId, RebuildNameFor(record.m_strFromNumber, contacts),
                           record.m_strToName);
        else
            store.SetNames(record.m_nId, record.m_strFrom,
                           RebuildNameFor(record.m_strToNumber, contacts));
    }
    ui.SetStatus(LookingText(QStringLiteral("100")));
    ui.RefreshFolder();
    // The cursor and the display are released before the last box, which waits for the user.
    ui.SetWaitCursor(false);
    if (notifier)
        notifier->KeepDisplayAwake(false);
    ui.MessageBox(QStringLiteral("Lookup contacts finished. ## SMS has been processed.")
                      .replace(QLatin1String("##"), QString::number(n)),
                  QStringLiteral("Success"), MsgButtons::Ok, MsgIcon::Information);
    return n;
}
