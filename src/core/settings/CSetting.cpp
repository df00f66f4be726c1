#include "CSetting.h"

#include "CRegistry.h"

#include <limits>

namespace {
const QString kRoot = QStringLiteral("SOFTWARE\\Marvosa\\Marosms\\");
} // namespace

CSetting::CSetting(const DataPaths& paths)
    : m_registryFile(paths.RegistryPath()), m_dataDir(paths.DataDir()),
      m_keySetting(kRoot + QStringLiteral("Setting")),
      m_keyHistory(kRoot + QStringLiteral("History")), m_keyFont(kRoot + QStringLiteral("Font")),
      m_keyScheduler(kRoot + QStringLiteral("Scheduler")),
      m_keyTheme(kRoot + QStringLiteral("Theme")), m_keySms(kRoot + QStringLiteral("Sms")),
      m_keyButtonMapper(kRoot + QStringLiteral("ButtonMapper")),
      m_keyWindowPos(kRoot + QStringLiteral("WindowPos")) {}

CSetting::~CSetting() = default;

// A value read for the first time is written with its default, so that after the first run
// the file shows every value the program uses.
int CSetting::ReadDword(const QString& key, const QString& name, int defaultValue) const {
    CRegistry reg(m_registryFile);
    if (!reg.Open(RegRoot::LocalMachine, key, true))
        return defaultValue;
    if (reg.ValueExists(name))
        return reg.ReadDword(name, CRegistry::NoDefault);
    reg.WriteDword(name, defaultValue);
    return defaultValue;
}

bool CSetting::WriteDword(const QString& key, const QString& name, int value) const {
    CRegistry reg(m_registryFile);
    return reg.Open(RegRoot::LocalMachine, key, true) && reg.WriteDword(name, value);
}

QString CSetting::ReadString(const QString& key, const QString& name,
                             const QString& defaultValue) const {
    CRegistry reg(m_registryFile);
    if (!reg.Open(RegRoot::LocalMachine, key, true))
        return defaultValue;
    if (reg.ValueExists(name))
        return reg.ReadString(name);
    reg.WriteString(name, defaultValue);
    return defaultValue;
}

bool CSetting::WriteString(const QString& key, const QString& name, const QString& text) const {
    CRegistry reg(m_registryFile);
    return reg.Open(RegRoot::LocalMachine, key, true) && reg.WriteString(name, text);
}

// --- Sounds: the defaults are files in the data folder.
QString CSetting::GetSuaraRec() const {
    return ReadString(m_keySetting, QStringLiteral("suara_rec"),
                      m_dataDir + QStringLiteral("/finish_rec.wav"));
}
bool CSetting::SetSuaraRec(const QString& path) {
    return WriteString(m_keySetting, QStringLiteral("suara_rec"), path);
}
QString CSetting::GetSuaraSent() const {
    return ReadString(m_keySetting, QStringLiteral("suara_sent"),
                      m_dataDir + QStringLiteral("/sent.wav"));
}
bool CSetting::SetSuaraSent(const QString& path) {
    return WriteString(m_keySetting, QStringLiteral("suara_sent"), path);
}
QString CSetting::GetSuaraNewMsg() const {
    return ReadString(m_keySetting, QStringLiteral("suara_newmsg"),
                      m_dataDir + QStringLiteral("/newmsg.wav"));
}
bool CSetting::SetSuaraNewMsg(const QString& path) {
    return WriteString(m_keySetting, QStringLiteral("suara_newmsg"), path);
}

// --- List columns and sort order.
ColumnWidths CSetting::GetColumnWidths() const {
    const ColumnWidths d;
    ColumnWidths w;
    w.colTgl = ReadDword(m_keySetting, QStringLiteral("colTgl"), d.colTgl);
    w.colJam = ReadDword(m_keySetting, QStringLiteral("colJam"), d.colJam);
    w.colPen = ReadDword(m_keySetting, QStringLiteral("colPen"), d.colPen);
    w.colIsi = ReadDword(m_keySetting, QStringLiteral("colIsi"), d.colIsi);
    return w;
}

bool CSetting::SetColumnWidths(const ColumnWidths& w) {
    bool ok = WriteDword(m_keySetting, QStringLiteral("colTgl"), w.colTgl);
    ok = WriteDword(m_keySetting, QStringLiteral("colJam"), w.colJam) && ok;
    ok = WriteDword(m_keySetting, QStringLiteral("colPen"), w.colPen) && ok;
    return WriteDword(m_keySetting, QStringLiteral("colIsi"), w.colIsi) && ok;
}

// The file keeps the sort key non-negative: the opposite direction of column k is 10 + k.
int CSetting::GetSortListSms() const {
    const int stored = ReadDword(m_keySetting, QStringLiteral("SortListSms"), 1);
    return stored > 10 ? 10 - stored : stored;
}

bool CSetting::SetSortListSms(int key) {
    if (key < -(std::numeric_limits<int>::max() - 10))
        return false; // 10 + |key| would not fit
    return WriteDword(m_keySetting, QStringLiteral("SortListSms"), key < 0 ? 10 - key : key);
}

// --- History: a missing slot reads "" without being created.
QString CSetting::GetHistory(int slot) const {
    if (slot < 0 || slot >= kHistorySlots)
        return QString();
    CRegistry reg(m_registryFile);
    if (!reg.Open(RegRoot::LocalMachine, m_keyHistory, true))
        return QString();
    return reg.ReadString(QString::number(slot));
}

bool CSetting::SetHistory(int slot, const QString& entry) {
    if (slot < 0 || slot >= kHistorySlots)
        return false;
    return WriteString(m_keyHistory, QString::number(slot), entry);
}

bool CSetting::ClearHistory() {
    bool ok = true;
    for (int slot = 0; slot < kHistorySlots; ++slot)
        ok = SetHistory(slot, QString()) && ok;
    return ok;
}

// --- Setting
int CSetting::GetIsHapus() const {
    return ReadDword(m_keySetting, QStringLiteral("isHapus"), 0);
}
bool CSetting::SetIsHapus(int value) {
    return WriteDword(m_keySetting, QStringLiteral("isHapus"), value);
}
int CSetting::GetIsSaveToSent() const {
    return ReadDword(m_keySetting, QStringLiteral("isSaveToSent"), 1);
}
bool CSetting::SetIsSaveToSent(int value) {
    return WriteDword(m_keySetting, QStringLiteral("isSaveToSent"), value);
}
int CSetting::GetIsSuaraOn() const {
    return ReadDword(m_keySetting, QStringLiteral("isSuaraOn"), 1);
}
bool CSetting::SetIsSuaraOn(int value) {
    return WriteDword(m_keySetting, QStringLiteral("isSuaraOn"), value);
}
int CSetting::GetIsSuaraRecOn() const {
    return ReadDword(m_keySetting, QStringLiteral("isSuaraRecOn"), 1);
}
bool CSetting::SetIsSuaraRecOn(int value) {
    return WriteDword(m_keySetting, QStringLiteral("isSuaraRecOn"), value);
}
int CSetting::GetIsSuaraSentOn() const {
    return ReadDword(m_keySetting, QStringLiteral("isSuaraSentOn"), 1);
}
bool CSetting::SetIsSuaraSentOn(int value) {
    return WriteDword(m_keySetting, QStringLiteral("isSuaraSentOn"), value);
}
int CSetting::GetIsSuaraNewMsgOn() const {
    return ReadDword(m_keySetting, QStringLiteral("isSuaraNewMsgOn"), 1);
}
bool CSetting::SetIsSuaraNewMsgOn(int value) {
    return WriteDword(m_keySetting, QStringLiteral("isSuaraNewMsgOn"), value);
}
int CSetting::GetIsSuaraTapIconOn() const {
    return ReadDword(m_keySetting, QStringLiteral("isSuaraTapIconOn"), 0);
}
bool CSetting::SetIsSuaraTapIconOn(int value) {
    return WriteDword(m_keySetting, QStringLiteral("isSuaraTapIconOn"), value);
}
int CSetting::GetNoFilter() const {
    return ReadDword(m_keySetting, QStringLiteral("noFilter"), 0);
}
bool CSetting::SetNoFilter(int value) {
    return WriteDword(m_keySetting, QStringLiteral("noFilter"), value);
}
int CSetting::GetNoCategoryContact() const {
    return ReadDword(m_keySetting, QStringLiteral("noCategoryContact"), 0);
}
bool CSetting::SetNoCategoryContact(int value) {
    return WriteDword(m_keySetting, QStringLiteral("noCategoryContact"), value);
}
int CSetting::GetNoFilterShowSms() const {
    return ReadDword(m_keySetting, QStringLiteral("noFilterShowSms"), 0);
}
bool CSetting::SetNoFilterShowSms(int value) {
    return WriteDword(m_keySetting, QStringLiteral("noFilterShowSms"), value);
}
int CSetting::GetIsActivePass() const {
    return ReadDword(m_keySetting, QStringLiteral("IsActivePass"), 0);
}
bool CSetting::SetIsActivePass(int value) {
    return WriteDword(m_keySetting, QStringLiteral("IsActivePass"), value);
}
int CSetting::GetIsMaskPass() const {
    return ReadDword(m_keySetting, QStringLiteral("IsMaskPass"), 0);
}
bool CSetting::SetIsMaskPass(int value) {
    return WriteDword(m_keySetting, QStringLiteral("IsMaskPass"), value);
}
int CSetting::GetIsGetSmsWhenActive() const {
    return ReadDword(m_keySetting, QStringLiteral("IsGetSmsWhenActive"), 0);
}
bool CSetting::SetIsGetSmsWhenActive(int value) {
    return WriteDword(m_keySetting, QStringLiteral("IsGetSmsWhenActive"), value);
}
int CSetting::GetIsShowSplash() const {
    return ReadDword(m_keySetting, QStringLiteral("IsShowSplash"), 0);
}
bool CSetting::SetIsShowSplash(int value) {
    return WriteDword(m_keySetting, QStringLiteral("IsShowSplash"), value);
}
int CSetting::GetIsLedOnNewSms() const {
    return ReadDword(m_keySetting, QStringLiteral("IsLedOnNewSms"), 0);
}
bool CSetting::SetIsLedOnNewSms(int value) {
    return WriteDword(m_keySetting, QStringLiteral("IsLedOnNewSms"), value);
}
int CSetting::GetIsLimitPreviewSms() const {
    return ReadDword(m_keySetting, QStringLiteral("IsLimitPreviewSms"), 1);
}
bool CSetting::SetIsLimitPreviewSms(int value) {
    return WriteDword(m_keySetting, QStringLiteral("IsLimitPreviewSms"), value);
}
int CSetting::GetNumLimitPreviewSms() const {
    return ReadDword(m_keySetting, QStringLiteral("NumLimitPreviewSms"), 10);
}
bool CSetting::SetNumLimitPreviewSms(int value) {
    return WriteDword(m_keySetting, QStringLiteral("NumLimitPreviewSms"), value);
}
int CSetting::GetIsConfirmReplaceSyncContact() const {
    return ReadDword(m_keySetting, QStringLiteral("IsConfirmReplaceSyncContact"), 0);
}
bool CSetting::SetIsConfirmReplaceSyncContact(int value) {
    return WriteDword(m_keySetting, QStringLiteral("IsConfirmReplaceSyncContact"), value);
}
int CSetting::GetIsConfirmAddSyncContact() const {
    return ReadDword(m_keySetting, QStringLiteral("IsConfirmAddSyncContact"), 0);
}
bool CSetting::SetIsConfirmAddSyncContact(int value) {
    return WriteDword(m_keySetting, QStringLiteral("IsConfirmAddSyncContact"), value);
}
// --- Font
int CSetting::GetFontSize() const {
    return ReadDword(m_keyFont, QStringLiteral("FontSize"), 8);
}
bool CSetting::SetFontSize(int value) {
    return WriteDword(m_keyFont, QStringLiteral("FontSize"), value);
}
int CSetting::GetIsClearType() const {
    return ReadDword(m_keyFont, QStringLiteral("IsClearType"), 0);
}
bool CSetting::SetIsClearType(int value) {
    return WriteDword(m_keyFont, QStringLiteral("IsClearType"), value);
}
// --- Scheduler
int CSetting::GetIsScheduled() const {
    return ReadDword(m_keyScheduler, QStringLiteral("IsScheduled"), 0);
}
bool CSetting::SetIsScheduled(int value) {
    return WriteDword(m_keyScheduler, QStringLiteral("IsScheduled"), value);
}
int CSetting::GetSchedulerHour() const {
    return ReadDword(m_keyScheduler, QStringLiteral("SchedulerHour"), 0);
}
bool CSetting::SetSchedulerHour(int value) {
    return WriteDword(m_keyScheduler, QStringLiteral("SchedulerHour"), value);
}
int CSetting::GetSchedulerMinute() const {
    return ReadDword(m_keyScheduler, QStringLiteral("SchedulerMinute"), 5);
}
bool CSetting::SetSchedulerMinute(int value) {
    return WriteDword(m_keyScheduler, QStringLiteral("SchedulerMinute"), value);
}
int CSetting::GetIsScheduledDay() const {
    return ReadDword(m_keyScheduler, QStringLiteral("IsScheduledDay"), 0);
}
int CSetting::GetIsScheduledAM() const {
    return ReadDword(m_keyScheduler, QStringLiteral("IsScheduledAM"), 1);
}
int CSetting::GetSchedulerHourDay() const {
    return ReadDword(m_keyScheduler, QStringLiteral("SchedulerHourDay"), 0);
}
int CSetting::GetSchedulerMinuteDay() const {
    return ReadDword(m_keyScheduler, QStringLiteral("SchedulerMinuteDay"), 0);
}
// --- Theme
int CSetting::GetBgColor() const {
    return ReadDword(m_keyTheme, QStringLiteral("bgColor"), 0x00FFF3BD);
}
bool CSetting::SetBgColor(int value) {
    return WriteDword(m_keyTheme, QStringLiteral("bgColor"), value);
}
// --- Sms
int CSetting::GetIsQuoteSms() const {
    return ReadDword(m_keySms, QStringLiteral("IsQuoteSms"), 0);
}
bool CSetting::SetIsQuoteSms(int value) {
    return WriteDword(m_keySms, QStringLiteral("IsQuoteSms"), value);
}
int CSetting::GetIsShowSenderForwardSms() const {
    return ReadDword(m_keySms, QStringLiteral("IsShowSenderForwardSms"), 0);
}
bool CSetting::SetIsShowSenderForwardSms(int value) {
    return WriteDword(m_keySms, QStringLiteral("IsShowSenderForwardSms"), value);
}
int CSetting::GetIsCutQuotedSms() const {
    return ReadDword(m_keySms, QStringLiteral("IsCutQuotedSms"), 0);
}
bool CSetting::SetIsCutQuotedSms(int value) {
    return WriteDword(m_keySms, QStringLiteral("IsCutQuotedSms"), value);
}
int CSetting::GetNumCutQuotedSms() const {
    return ReadDword(m_keySms, QStringLiteral("NumCutQuotedSms"), 40);
}
bool CSetting::SetNumCutQuotedSms(int value) {
    return WriteDword(m_keySms, QStringLiteral("NumCutQuotedSms"), value);
}
int CSetting::GetIsConfirmDelSms() const {
    return ReadDword(m_keySms, QStringLiteral("IsConfirmDelSms"), 0);
}
bool CSetting::SetIsConfirmDelSms(int value) {
    return WriteDword(m_keySms, QStringLiteral("IsConfirmDelSms"), value);
}
int CSetting::GetIsSmsPrefix() const {
    return ReadDword(m_keySms, QStringLiteral("IsSmsPrefix"), 0);
}
bool CSetting::SetIsSmsPrefix(int value) {
    return WriteDword(m_keySms, QStringLiteral("IsSmsPrefix"), value);
}
int CSetting::GetIsSaveSmsPrefix() const {
    return ReadDword(m_keySms, QStringLiteral("IsSaveSmsPrefix"), 0);
}
bool CSetting::SetIsSaveSmsPrefix(int value) {
    return WriteDword(m_keySms, QStringLiteral("IsSaveSmsPrefix"), value);
}
// --- ButtonMapper
int CSetting::GetIsAktifButMapper() const {
    return ReadDword(m_keyButtonMapper, QStringLiteral("IsAktifButMapper"), 0);
}
bool CSetting::SetIsAktifButMapper(int value) {
    return WriteDword(m_keyButtonMapper, QStringLiteral("IsAktifButMapper"), value);
}
int CSetting::GetButton1() const {
    return ReadDword(m_keyButtonMapper, QStringLiteral("Button1"), -1);
}
bool CSetting::SetButton1(int value) {
    return WriteDword(m_keyButtonMapper, QStringLiteral("Button1"), value);
}
int CSetting::GetButton2() const {
    return ReadDword(m_keyButtonMapper, QStringLiteral("Button2"), -1);
}
bool CSetting::SetButton2(int value) {
    return WriteDword(m_keyButtonMapper, QStringLiteral("Button2"), value);
}
int CSetting::GetButton3() const {
    return ReadDword(m_keyButtonMapper, QStringLiteral("Button3"), -1);
}
bool CSetting::SetButton3(int value) {
    return WriteDword(m_keyButtonMapper, QStringLiteral("Button3"), value);
}
int CSetting::GetButton4() const {
    return ReadDword(m_keyButtonMapper, QStringLiteral("Button4"), -1);
}
bool CSetting::SetButton4(int value) {
    return WriteDword(m_keyButtonMapper, QStringLiteral("Button4"), value);
}
// --- WindowPos
int CSetting::GetBottom() const {
    return ReadDword(m_keyWindowPos, QStringLiteral("Bottom"), 180);
}
bool CSetting::SetBottom(int value) {
    return WriteDword(m_keyWindowPos, QStringLiteral("Bottom"), value);
}
// --- Setting texts
QString CSetting::GetTimeout() const {
    return ReadString(m_keySetting, QStringLiteral("timeout"), QStringLiteral("10000"));
}
bool CSetting::SetTimeout(const QString& value) {
    return WriteString(m_keySetting, QStringLiteral("timeout"), value);
}
QString CSetting::GetConnection() const {
    return ReadString(m_keySetting, QStringLiteral("Connection"), QStringLiteral("BTC1:"));
}
bool CSetting::SetConnection(const QString& value) {
    return WriteString(m_keySetting, QStringLiteral("Connection"), value);
}
QString CSetting::GetDialerSkin() const {
    return ReadString(m_keySetting, QStringLiteral("DialerSkin"), QStringLiteral("chess-w"));
}
bool CSetting::SetDialerSkin(const QString& value) {
    return WriteString(m_keySetting, QStringLiteral("DialerSkin"), value);
}
QString CSetting::GetPassword() const {
    return ReadString(m_keySetting, QStringLiteral("Password"), QStringLiteral(""));
}
bool CSetting::SetPassword(const QString& value) {
    return WriteString(m_keySetting, QStringLiteral("Password"), value);
}
QString CSetting::GetContactsFile() const {
    return ReadString(m_keySetting, QStringLiteral("ContactsFile"), QStringLiteral(""));
}
bool CSetting::SetContactsFile(const QString& value) {
    return WriteString(m_keySetting, QStringLiteral("ContactsFile"), value);
}
// --- Font texts
QString CSetting::GetFontFace() const {
    return ReadString(m_keyFont, QStringLiteral("FontFace"), QStringLiteral("Tahoma"));
}
bool CSetting::SetFontFace(const QString& value) {
    return WriteString(m_keyFont, QStringLiteral("FontFace"), value);
}
// --- Sms texts
QString CSetting::GetSignature() const {
    return ReadString(m_keySms, QStringLiteral("Signature"), QStringLiteral(""));
}
bool CSetting::SetSignature(const QString& value) {
    return WriteString(m_keySms, QStringLiteral("Signature"), value);
}
QString CSetting::GetSmsPrefix() const {
    return ReadString(m_keySms, QStringLiteral("SmsPrefix"), QStringLiteral(""));
}
bool CSetting::SetSmsPrefix(const QString& value) {
    return WriteString(m_keySms, QStringLiteral("SmsPrefix"), value);
}
