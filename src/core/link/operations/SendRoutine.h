// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "link/operations/SendRoutineFiling.h"
#include "services/DataPaths.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class CMarvosa_smsDoc;
class Clock;
class OperationControl;
class SendRoutineLink;
class UserInterface;

// The one way a message leaves the program: checks and parses the recipients, puts the message
// in the Outbox (saved) before the first part goes, sends every part to every recipient through
// the link, keeps the linked-parts log and the recipient history, then files the message in
// Sent (or removes it) as the settings say; recipients who did not get every part keep it in
// the Outbox. Each recipient served is filed (and the store saved) before the next is begun.
class SendRoutine {
public:
    // What the compose dialog hands over when the user presses Send.
    struct Compose {
        QString toText;
        QString text;
        bool flash = false;
        // The draft or Outbox message being sent, if any, and the dialog's mode word.
        const CSMS* source = nullptr;
        QString mode;
    };

    SendRoutine(CMarvosa_smsDoc& store, UserInterface& ui, Clock& clock, SendRoutineLink& link);

    // Interactive form: empty To text and empty message are asked about first.
    bool SendInteractive(const Compose& compose);
    // Silent form: recipients, text and flash flag come from source (Outbox, Resend, Quick
    // Reply). source may be a stored record; it is copied first because filing may remove it.
    bool SendSilent(const CSMS& source, const QString& mode = QString());

    // Progress of an interactive send goes here (the dialog's status label); otherwise, and for
    // the final "SMS has been sent", to the status line.
    void SetProgressSink(std::function<void(const QString&)> sink) { m_progress = std::move(sink); }
    // Source of random numbers for the reference; tests make it predictable.
    void SetRandomSource(std::function<quint32()> random) { m_random = std::move(random); }
    // Called after a successful send, to play the sent sound.
    void SetSentHook(std::function<void()> hook) { m_sentHook = std::move(hook); }
    // Cancel and progress of the run: progress says which part goes to which recipient (done
    // and total count parts); a cancel is seen before the next part, and the run then ends
    // as a failed one, filed as such. Also handed to the link, whose waits it can end.
    void SetControl(OperationControl* control);
    // Writes the store while a send runs (before the first part and at the end); false when it
    // could not. Unset: the store's SaveStore.
    void SetStoreSaver(std::function<bool()> save) { m_save = std::move(save); }
    // The last run filed the message but could not save the store (it said so): the caller
    // should save it when it can.
    bool UnsavedChanges() const { return m_unsaved; }
    // After a run that reached only some recipients: the Outbox record kept for the others
    // (0 when there is none), so that whoever goes on sends from it rather than anew.
    RecordId KeptInOutbox() const { return m_keptId; }

    // A reference number for the parts of one message to one recipient: 10 to 64.
    int DrawReference();

    // The time stamp of one run, and one checked recipient.
    struct Stamp;
    struct Addressee;
    struct Delivery;
    struct Reach;

private:
    struct Run {
        QString toText;
        QString text;
        bool flash = false;
        bool hasSource = false;
        CSMS source;
        QString mode;
    };

    bool Execute(const Run& run);
    bool CheckRecipients(const QString& toText, QVector<Addressee>& out);
    bool SplitParts(const QString& text, QStringList& parts);
    // served(n) is called when the first n recipients have every part and others remain.
    Reach SendToAll(const QVector<Addressee>& addressees, const QStringList& parts,
                    const Stamp& stamp, bool flash, const std::function<void(int)>& served);
    // nth counts from 0 of recipients.
    Delivery SendToRecipient(const Addressee& a, int nth, int recipients, const QStringList& parts,
                             const Stamp& stamp, bool flash);
    static QString PartStep(const Addressee& a, int part, int parts, int nth, int recipients);
    SendRoutineFiling::Outcome Settle(const Run& run, const QVector<Addressee>& addressees,
                                      const Reach& reach, const Stamp& stamp,
                                      QStringList& sentNames) const;
    QString NoteDelivery(const Run& run, const Reach& reach, const Stamp& stamp) const;
    CSMS OutboxCopy(const Run& run, const QVector<Addressee>& addressees, const Stamp& stamp) const;
    CSMS SentCopy(const Run& run, const QStringList& names, const QStringList& numbers,
                  const Stamp& stamp) const;
    void ReportPartial(const Addressee& failed, const Delivery& d, int parts,
                       const QStringList& sentTo, const QStringList& rest);
    void Progress(const QString& text);
    void StartLinkedLog();
    void AppendLinkedLog(const QString& text);
    QStringList LoadHistory() const;
    void AddToHistory(QStringList& history, const QString& entry) const;
    void SaveHistory(const QStringList& history) const;
    QString TextToFile(const QString& sentText) const;

    CMarvosa_smsDoc& m_store;
    UserInterface& m_ui;
    Clock& m_clock;
    SendRoutineLink& m_link;
    DataPaths m_paths;
    std::function<void(const QString&)> m_progress;
    std::function<quint32()> m_random;
    std::function<void()> m_sentHook;
    std::function<bool()> m_save;
    OperationControl* m_control = nullptr;
    bool m_unsaved = false;
    RecordId m_keptId = 0;
};
