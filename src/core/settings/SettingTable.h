// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegDocument.h"

#include <QString>
#include <QtGlobal>

#include <array>

// Every preference the program keeps in the registry, in the order of SettingTable::All().
enum class SettingId {
    // Setting: connection
    Timeout,
    Connection,
    IsHapus,
    IsSaveToSent,
    // Setting: sounds
    SuaraRec,
    SuaraSent,
    SuaraNewMsg,
    IsSuaraOn,
    IsSuaraRecOn,
    IsSuaraSentOn,
    IsSuaraNewMsgOn,
    IsSuaraTapIconOn,
    // Setting: contact picker and list
    NoFilter,
    NoCategoryContact,
    NoFilterShowSms,
    ColTgl,
    ColJam,
    ColPen,
    ColIsi,
    SortListSms,
    DialerSkin,
    // Setting: password
    IsActivePass,
    IsMaskPass,
    Password,
    // Setting: general
    IsGetSmsWhenActive,
    IsShowSplash,
    IsLedOnNewSms,
    IsLimitPreviewSms,
    NumLimitPreviewSms,
    // Setting: phone book sync and address book
    IsConfirmReplaceSyncContact,
    IsConfirmAddSyncContact,
    ContactsFile,
    IsNoPhoneOffered,
    // Font
    FontFace,
    FontSize,
    IsClearType,
    // Scheduler
    IsScheduled,
    SchedulerHour,
    SchedulerMinute,
    IsScheduledDay,
    IsScheduledAM,
    SchedulerHourDay,
    SchedulerMinuteDay,
    // Theme
    BgColor,
    // Sms
    IsQuoteSms,
    IsShowSenderForwardSms,
    Signature,
    IsCutQuotedSms,
    NumCutQuotedSms,
    IsConfirmDelSms,
    IsSmsPrefix,
    SmsPrefix,
    IsSaveSmsPrefix,
    // ButtonMapper
    IsAktifButMapper,
    Button1,
    Button2,
    Button3,
    Button4,
    // WindowPos
    Bottom,
};

// One preference: where it lives (a key below SOFTWARE\Marvosa\Marosms), its type and its
// default. A text default starting "@/" names a file in the data folder.
struct SettingSpec {
    SettingId id;
    const char* key;
    const char* name;
    RegType type; // kRegDword or kRegSz
    qint32 dwordDefault;
    const char* textDefault;
    bool writable; // false: the program only reads it
};

namespace SettingTable {

constexpr int kCount = int(SettingId::Bottom) + 1;

// The key path of every preference's key: "SOFTWARE\Marvosa\Marosms\" + key.
QString KeyPath(const SettingSpec& spec);
const std::array<SettingSpec, kCount>& All();
const SettingSpec& Of(SettingId id);

} // namespace SettingTable
