// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/mm/MmModem.h"
#include "link/mm/MmDeviceName.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Checks how modem objects recorded from ModemManager become MmModem values and how a device name
// selects one of them. RecordedModems reads the recording and passes each object's interfaces to
// FromInterfaces; the tests then ask for labels, lock state, selection and held ports. They
// address modems by position, which works because QJsonObject iterates its keys in sorted order,
// so the positions follow the object paths.
QVector<MmModem> RecordedModems() {
    QFile f(QStringLiteral(MRSMS_TEST_DATA "/mm/modems.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject objects = QJsonDocument::fromJson(f.readAll()).object();
    QVector<MmModem> modems;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // D-Bus object paths start with a slash; other keys in the recording are not modems.
        if (!it.key().startsWith(QLatin1Char('/'))) {
            continue;
        }
        QMap<QString, QVariantMap> interfaces;
        const QJsonObject o = it.value().toObject();
        for (auto i = o.begin(); i != o.end(); ++i) {
            interfaces.insert(i.key(), i.value().toObject().toVariantMap());
        }
        modems.append(MmModem::FromInterfaces(it.key(), interfaces));
    }
    return modems;
}

TEST(MmModem, ReadsWhatTheConnectionPageAndTheOperationsNeed) {
    const QVector<MmModem> modems = RecordedModems();
    ASSERT_EQ(modems.size(), 3);
    const MmModem& phone = modems.at(1);
    EXPECT_EQ(phone.Label(),
              QStringLiteral("ModemManager: Marvosa Virtual Phone (350000000000001)"));
    EXPECT_EQ(phone.DeviceName(), QStringLiteral("mm:350000000000001"));
    EXPECT_EQ(phone.revision, QStringLiteral("1.0"));
    EXPECT_TRUE(phone.messaging);
    EXPECT_TRUE(phone.voice);
    EXPECT_FALSE(phone.Locked());
    EXPECT_EQ(MmModem::StateName(phone.state), QStringLiteral("disabled"));

    EXPECT_FALSE(modems.at(0).messaging);
    EXPECT_TRUE(modems.at(2).Locked());
    EXPECT_EQ(MmModem::LockName(modems.at(2).unlockRequired), QStringLiteral("SIM PIN"));

    MmModem noId = phone;
    // Without an equipment identifier the device name falls back to the object path, and the label
    // shows the primary port instead.
    noId.equipmentId.clear();
    EXPECT_EQ(noId.DeviceName(), QStringLiteral("mm:/org/freedesktop/ModemManager1/Modem/1"));
    EXPECT_EQ(noId.Label(), QStringLiteral("ModemManager: Marvosa Virtual Phone (ttyS0)"));
    // An object without interfaces gives a value with an empty path.
    EXPECT_TRUE(MmModem::FromInterfaces(QStringLiteral("/x"), {}).path.isEmpty());
}

TEST(MmModem, TheDeviceNamePicksTheModem) {
    const QVector<MmModem> modems = RecordedModems();
    struct Row {
        const char* device;
        int picked;
    } rows[] = {
        {"mm:", 1}, // the first that can do messaging, not the first of all
        {"MM:", 1},
        {"mm:866000000000002", 2},
        {"mm: 861234000000001 ", 0},
        {"mm:/org/freedesktop/ModemManager1/Modem/2", 2},
        {"mm:999", -1},
        {"mm:/org/freedesktop/ModemManager1/Modem/7", -1},
    };
    for (const Row& row : rows) {
        const QString device = QString::fromLatin1(row.device);
        EXPECT_TRUE(MmDeviceName::IsModemManager(device)) << row.device;
        // A bare "mm:" passes over modem 0, which has no messaging, but naming that modem by its
        // identifier still picks it. Case and surrounding spaces don't matter, and an unknown name
        // gives -1 instead of another modem.
        EXPECT_EQ(PickModem(modems, MmDeviceName::Selector(device)), row.picked) << row.device;
    }
    EXPECT_EQ(PickModem({}, QString()), -1);
    // "tcp:mm:1" shows that the prefix counts only at the start.
    for (const char* other : {"/dev/ttyUSB0", "demo:", "tcp:mm:1", "", "COM1:"}) {
        EXPECT_FALSE(MmDeviceName::IsModemManager(QString::fromLatin1(other))) << other;
    }
}

TEST(MmModem, KnowsTheSerialPortsItHolds) {
    const QVector<MmModem> modems = RecordedModems();
    EXPECT_TRUE(modems.at(2).HoldsPort(QStringLiteral("/dev/ttyUSB3")));
    // A port matches with or without its /dev/ directory.
    EXPECT_TRUE(modems.at(2).HoldsPort(QStringLiteral("ttyUSB2")));
    EXPECT_TRUE(modems.at(1).HoldsPort(QStringLiteral("/dev/ttyS0")));
    EXPECT_FALSE(modems.at(1).HoldsPort(QStringLiteral("/dev/ttyS1")));
    EXPECT_FALSE(modems.at(0).HoldsPort(QStringLiteral("/dev/rfcomm0")));
    // An empty port name must not match.
    EXPECT_FALSE(modems.at(0).HoldsPort(QString()));
}

} // namespace
