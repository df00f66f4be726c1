#pragma once

#include "link/at/CSMSConnection.h"

#include <QStringList>

class CMarvosa_smsDoc;
class CNotify;

// The retrieval run when the program is started with the command line "WakeUp": ten seconds
// of "preparing connection" for the phone to come within reach, then one "Receive".
class WakeUpRetrieval {
public:
    // The whole command line (the arguments, without the program's name) is "WakeUp" in any
    // case.
    static bool IsWakeUpCommandLine(const QStringList& arguments);

    WakeUpRetrieval(const DataPaths& paths, UserInterface& ui, Clock& clock);

    void SetDevice(const QString& device) { m_device = device; }
    void SetNameLookup(NameLookup lookup) { m_lookup = std::move(lookup); }
    // Sounds, LED and the display; may be null.
    void SetNotify(CNotify* notify) { m_notify = notify; }

    // The retrieval's sound and LED hooks carried out by notify (null: none).
    static CSMSConnection::Notices NoticesFor(CNotify* notify);

    // Shows the ten progress steps, then retrieves into store. newCount as ReadMessages.
    bool Run(CMarvosa_smsDoc& store, int* newCount = nullptr);

private:
    DataPaths m_paths;
    UserInterface& m_ui;
    Clock& m_clock;
    QString m_device;
    NameLookup m_lookup = NoLookup;
    CNotify* m_notify = nullptr;
};
