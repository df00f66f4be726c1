// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingTable.h"

namespace {

// Holds the key, name, type and default of each preference in a table built at compile time. Dword
// and Text make the rows, and each fills the default field that its type does not use with a
// placeholder. InIdOrder proves that a row's position equals its id, which lets Of index the table
// instead of searching it. The table is constant, so the references handed out by All and Of stay
// valid and can be read from several threads.
constexpr SettingSpec Dword(SettingId id, const char* key, const char* name, qint32 def,
                            bool writable = true) {
    return SettingSpec{id, key, name, kRegDword, def, "", writable};
}
// Text rows are always writable; only Dword takes a flag to mark a row as read-only.
constexpr SettingSpec Text(SettingId id, const char* key, const char* name, const char* def) {
    return SettingSpec{id, key, name, kRegSz, 0, def, true};
}

using S = SettingId;
constexpr const char* kSetting = "Setting";

// A new preference needs an enumerator and a row at the same position. kCount is taken from
// Bottom, so the new enumerator has to come before it. A row too many does not compile; a
// forgotten one leaves a zeroed row at the end, whose id 0 fails the check below.
constexpr std::array<SettingSpec, SettingTable::kCount> kTable = {{
    Text(S::Timeout, kSetting, "timeout", "10000"),
    Text(S::Connection, kSetting, "Connection", "BTC1:"),
    Dword(S::IsHapus, kSetting, "isHapus", 0),
    Dword(S::IsSaveToSent, kSetting, "isSaveToSent", 1),
    Text(S::SuaraRec, kSetting, "suara_rec", "@/finish_rec.wav"),
    Text(S::SuaraSent, kSetting, "suara_sent", "@/sent.wav"),
    Text(S::SuaraNewMsg, kSetting, "suara_newmsg", "@/newmsg.wav"),
    Dword(S::IsSuaraOn, kSetting, "isSuaraOn", 1),
    Dword(S::IsSuaraRecOn, kSetting, "isSuaraRecOn", 1),
    Dword(S::IsSuaraSentOn, kSetting, "isSuaraSentOn", 1),
    Dword(S::IsSuaraNewMsgOn, kSetting, "isSuaraNewMsgOn", 1),
    Dword(S::IsSuaraTapIconOn, kSetting, "isSuaraTapIconOn", 0),
    Dword(S::NoFilter, kSetting, "noFilter", 0),
    Dword(S::NoCategoryContact, kSetting, "noCategoryContact", 0),
    Dword(S::NoFilterShowSms, kSetting, "noFilterShowSms", 0),
    Dword(S::ColTgl, kSetting, "colTgl", 40),
    Dword(S::ColJam, kSetting, "colJam", 44),
    Dword(S::ColPen, kSetting, "colPen", 79),
    Dword(S::ColIsi, kSetting, "colIsi", 62),
    Dword(S::SortListSms, kSetting, "SortListSms", 1),
    Text(S::DialerSkin, kSetting, "DialerSkin", "chess-w"),
    Dword(S::IsActivePass, kSetting, "IsActivePass", 0),
    Dword(S::IsMaskPass, kSetting, "IsMaskPass", 0),
    Text(S::Password, kSetting, "Password", ""),
    Dword(S::IsGetSmsWhenActive, kSetting, "IsGetSmsWhenActive", 0),
    Dword(S::IsShowSplash, kSetting, "IsShowSplash", 0),
    Dword(S::IsLedOnNewSms, kSetting, "IsLedOnNewSms", 0),
    Dword(S::IsLimitPreviewSms, kSetting, "IsLimitPreviewSms", 1),
    Dword(S::NumLimitPreviewSms, kSetting, "NumLimitPreviewSms", 10),
    Dword(S::IsConfirmReplaceSyncContact, kSetting, "IsConfirmReplaceSyncContact", 0),
    Dword(S::IsConfirmAddSyncContact, kSetting, "IsConfirmAddSyncContact", 0),
    Text(S::ContactsFile, kSetting, "ContactsFile", ""),
    Dword(S::IsNoPhoneOffered, kSetting, "IsNoPhoneOffered", 0),
    Text(S::FontFace, "Font", "FontFace", "Tahoma"),
    Dword(S::FontSize, "Font", "FontSize", 8),
    Dword(S::IsClearType, "Font", "IsClearType", 0),
    Dword(S::IsScheduled, "Scheduler", "IsScheduled", 0),
    Dword(S::SchedulerHour, "Scheduler", "SchedulerHour", 0),
    Dword(S::SchedulerMinute, "Scheduler", "SchedulerMinute", 5),
    Dword(S::IsScheduledDay, "Scheduler", "IsScheduledDay", 0, false),
    Dword(S::IsScheduledAM, "Scheduler", "IsScheduledAM", 1, false),
    Dword(S::SchedulerHourDay, "Scheduler", "SchedulerHourDay", 0, false),
    Dword(S::SchedulerMinuteDay, "Scheduler", "SchedulerMinuteDay", 0, false),
    Dword(S::BgColor, "Theme", "bgColor", 0x00FFF3BD),
    Dword(S::IsQuoteSms, "Sms", "IsQuoteSms", 0),
    Dword(S::IsShowSenderForwardSms, "Sms", "IsShowSenderForwardSms", 0),
    Text(S::Signature, "Sms", "Signature", ""),
    Dword(S::IsCutQuotedSms, "Sms", "IsCutQuotedSms", 0),
    Dword(S::NumCutQuotedSms, "Sms", "NumCutQuotedSms", 40),
    Dword(S::IsConfirmDelSms, "Sms", "IsConfirmDelSms", 0),
    Dword(S::IsSmsPrefix, "Sms", "IsSmsPrefix", 0),
    Text(S::SmsPrefix, "Sms", "SmsPrefix", ""),
    Dword(S::IsSaveSmsPrefix, "Sms", "IsSaveSmsPrefix", 0),
    Dword(S::IsAktifButMapper, "ButtonMapper", "IsAktifButMapper", 0),
    Dword(S::Button1, "ButtonMapper", "Button1", -1),
    Dword(S::Button2, "ButtonMapper", "Button2", -1),
    Dword(S::Button3, "ButtonMapper", "Button3", -1),
    Dword(S::Button4, "ButtonMapper", "Button4", -1),
    Dword(S::Bottom, "WindowPos", "Bottom", 180),
}};

// Compares each row's id with its index. Were the first two rows swapped, i = 0 would find
// Connection, whose id is 1, and the result would be false.
constexpr bool InIdOrder() {
    for (int i = 0; i < SettingTable::kCount; ++i) {
        if (int(kTable[i].id) != i)
            return false;
    }
    return true;
}
// Without this check a misplaced row would still compile, and Of would quietly return another
// preference's name and default.
static_assert(InIdOrder(), "the table is indexed by SettingId");

} // namespace

namespace SettingTable {

// The path names the key only, without the value name: a row with key "Font" gives
// SOFTWARE\Marvosa\Marosms\Font, shared by all the rows of that key.
QString KeyPath(const SettingSpec& spec) {
    return QStringLiteral("SOFTWARE\\Marvosa\\Marosms\\") + QLatin1String(spec.key);
}

const std::array<SettingSpec, kCount>& All() {
    return kTable;
}

// The id must be a declared enumerator, since operator[] does not check the range.
const SettingSpec& Of(SettingId id) {
    return kTable[size_t(id)];
}

} // namespace SettingTable
