// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private bus with a fake ModemManager on it, a profile, a store and a recording user
// interface: the "mm:" operations as the program runs them, without a modem.
#include "FakeModemManager.h"
#include "PrivateBus.h"
#include "TempProfile.h"
#include "app/CMarvosa_smsDoc.h"
#include "link/at/CSMSConnection.h"
#include "services/Clock.h"
#include "services/RecordingUserInterface.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

// The properties of one recorded SMS object of data/mm/sms ("Data" as octets).
inline QVariantMap RecordedSms(const QString& name) {
    QFile f(QStringLiteral(MRSMS_TEST_DATA "/mm/sms/") + name + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no recorded SMS " << name.toStdString();
        return {};
    }
    QVariantMap p = QJsonDocument::fromJson(f.readAll())
                        .object()
                        .value(QStringLiteral("properties"))
                        .toObject()
                        .toVariantMap();
    p[QStringLiteral("Data")] =
        QByteArray::fromHex(p.value(QStringLiteral("Data")).toString().toLatin1());
    // D-Bus types as ModemManager sends them, not JSON's doubles.
    for (const char* key : {"PduType", "State", "Storage", "MessageReference", "DeliveryState"}) {
        p[QLatin1String(key)] = p.value(QLatin1String(key)).toUInt();
    }
    p[QStringLiteral("Class")] = p.value(QStringLiteral("Class")).toInt();
    return p;
}

inline QVariantMap VirtualPhoneModem(int state = 8) {
    return {{QStringLiteral("Manufacturer"), QStringLiteral("Marvosa")},
            {QStringLiteral("Model"), QStringLiteral("Virtual Phone")},
            {QStringLiteral("Revision"), QStringLiteral("1.0")},
            {QStringLiteral("EquipmentIdentifier"), QStringLiteral("350000000000001")},
            {QStringLiteral("PrimaryPort"), QStringLiteral("ttyS0")},
            {QStringLiteral("Ports"), QStringList{QStringLiteral("ttyS0")}},
            {QStringLiteral("State"), state},
            {QStringLiteral("UnlockRequired"), 1u}};
}

class MmFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.Ready()) {
            GTEST_SKIP() << bus.Why().toStdString();
        }
    }
    // Starts the fake ModemManager with one modem, the virtual phone.
    void StartModemManager(int state = 8, bool voice = false) {
        mm = std::make_unique<FakeModemManager>(bus.Address());
        ASSERT_TRUE(mm->Ready());
        modem = mm->AddModem(VirtualPhoneModem(state), true, voice);
    }
    bool Receive(const QString& device = QStringLiteral("mm:"), int* added = nullptr) {
        CSMSConnection link(profile.Paths(), ui, clock);
        link.SetDevice(device);
        const bool ok = link.ReadMessages(store, added);
        failure = link.LastFailure();
        return ok;
    }
    QStringList Texts() const {
        QStringList texts;
        for (const CSMS& r : store.Records()) {
            texts.append(r.m_strText);
        }
        return texts;
    }

    PrivateBus bus;
    std::unique_ptr<FakeModemManager> mm;
    QString modem;
    TempProfile profile;
    RecordingUserInterface ui;
    FakeClock clock{QDateTime(QDate(2027, 1, 3), QTime(14, 2, 3))};
    CMarvosa_smsDoc store{profile.Paths(), ui};
    QString failure;
};
