// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QStringList>
#include <functional>

class CMarvosa_smsDoc;

// Keeps a message that is being sent on record, so that a run that is killed or fails half-way
// never leaves a message the phone took without a trace: it is filed in the Outbox (and the
// store saved) before the first part goes out; when the run ends it goes back to how it was if
// nothing went out, else the recipients who got every part are filed in Sent and only the
// others stay in the Outbox.
class SendRoutineFiling {
public:
    // save writes the store; false when it could not (it has told the user).
    SendRoutineFiling(CMarvosa_smsDoc& store, std::function<bool()> save);

    // source: the stored message being sent (Outbox, Resend), found again by its message and
    // time; null, or not found, for a new message, which is then added as outbox. False when
    // the store could not be saved: the store is as it was and nothing may be sent.
    bool Begin(const CSMS* source, const CSMS& outbox);

    // The run's outcome. sent: the Sent record for the recipients who got every part (names
    // and numbers joined with ";", empty when none did); keepSent: isSaveToSent; restNames and
    // restNumbers: the recipients who did not get every part; anythingWent: a part reached (or
    // may have reached) the phone.
    struct Outcome {
        CSMS sent;
        bool keepSent = true;
        QStringList restNames;
        QStringList restNumbers;
        bool anythingWent = false;
    };
    // While the run goes on: the recipients who have got every part so far are filed as End
    // files them (in Sent, or only taken off the message when keepSent is off) and the store
    // saved, so that a run killed after them does not send them the message again. Only the
    // first failed save is tried (and told); End saves again. False when the save failed.
    bool Progress(const Outcome& soFar);
    // Files the outcome and saves the store; false when that save failed.
    bool End(const Outcome& outcome);
    // The record left in the Outbox for the recipients still to be served by the last End; 0
    // when none was.
    RecordId Kept() const { return m_kept; }
    // How many of the served recipients (in order) a save of Progress has filed on disk.
    int ServedOnDisk() const { return m_servedOnDisk; }

private:
    void Restore();
    void KeepRest(const Outcome& outcome);
    void FileSent(const Outcome& outcome);

    CMarvosa_smsDoc& m_store;
    std::function<bool()> m_save;
    RecordId m_id = 0; // the message as the Outbox holds it during the run
    RecordId m_kept = 0;
    RecordId m_sentId = 0; // the Sent record Progress made for the recipients served so far
    bool m_progressSaveFailed = false;
    int m_servedOnDisk = 0;
    bool m_added = false;     // it was added by Begin, not found
    QString m_originalFolder; // of the found record, before Begin moved it
    CSMS m_source;
    bool m_hasSource = false;
    bool m_changed = false; // Begin changed the store (and saved it)
};
