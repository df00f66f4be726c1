// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixture of the retrieval tests: a profile, a recording user interface, a sped-up clock,
// the store, and one retrieval against a phone.
#include "FastClock.h"
#include "LinkPdus.h"
#include "QtPrinters.h"
#include "ScriptedPhone.h"
#include "TempProfile.h"
#include "VirtualPhone.h"
#include "app/CMarvosa_smsDoc.h"
#include "link/at/CSMSConnection.h"
#include "services/OperationControl.h"
#include "services/RecordingUserInterface.h"
#include "settings/CSetting.h"

#include <QJsonArray>
#include <gtest/gtest.h>

// Builds the JSON state a virtual phone starts from, then runs whole retrievals against it and
// keeps their outcome for the test to check. Each retrieval gets a new connection, while the
// profile, store and counters last for the whole test, so several retrievals in a row build on the
// same stored records.
inline QJsonArray Messages(std::initializer_list<std::pair<int, const char*>> list,
                           int status = 1) {
    QJsonArray a;
    for (const auto& [index, pdu] : list) {
        a.append(VirtualPhone::Message(index, status, QString::fromLatin1(pdu)));
    }
    return a;
}

// A memory of the state holding up to capacity messages (indexes 1..capacity).
inline void SetCapacity(QJsonObject& state, const char* memory, int capacity) {
    // Qt's JSON objects are values, so each level is copied out, changed and put back; without the
    // write-backs the state would stay as it was.
    QJsonObject memories = state.value("memories").toObject();
    QJsonObject m = memories.value(memory).toObject();
    m["capacity"] = capacity;
    memories[memory] = m;
    state["memories"] = memories;
}

class RetrievalTest : public ::testing::Test {
protected:
    bool Receive(VirtualPhone& phone, int* count = nullptr) {
        return ReceiveFrom(phone.Device(), count);
    }
    bool ReceiveFrom(const QString& device, int* count = nullptr) {
        return ReceiveInto(store, device, count);
    }
    bool ReceiveInto(CMarvosa_smsDoc& into, const QString& device, int* count = nullptr) {
        CSMSConnection link(profile.Paths(), ui, clock);
        link.SetDevice(device);
        CSMSConnection::Notices n;
        n.playRecSound = [this] { ++recSounds; };
        n.playNewMsgSound = [this] { ++newSounds; };
        n.ledBlink = [this] { ++leds; };
        link.SetNotices(n);
        link.SetControl(control);
        const bool ok = link.ReadMessages(into, count);
        // Copied out here because the connection ends with this call.
        failure = link.LastFailure();
        return ok;
    }
    QStringList Texts(const QString& folder = QString()) const {
        QStringList texts;
        for (const CSMS& r : store.Records()) {
            // An empty folder name takes every record, in store order.
            if (folder.isEmpty() || r.IsInFolder(folder)) {
                texts.append(r.m_strText);
            }
        }
        return texts;
    }
    QString Log() const {
        const QByteArray bytes = profile.Read(QStringLiteral("logMaroSms.txt"));
        // Skips the two leading bytes and counts 16-bit units: 10 bytes give (10 - 2) / 2 = 4.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    void SetHapus() { CSetting(profile.Paths()).SetIsHapus(1); }

    TempProfile profile;
    RecordingUserInterface ui;
    FastClock clock;
    // Must stay declared after profile and ui, since members are initialised in declaration order
    // and this one uses both.
    CMarvosa_smsDoc store{profile.Paths(), ui};
    QString failure;                     // LastFailure() of the last Receive
    OperationControl* control = nullptr; // given to the connection of Receive
    int recSounds = 0;
    int newSounds = 0;
    int leds = 0;
};
