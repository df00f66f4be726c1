// SPDX-License-Identifier: GPL-3.0-or-later
#include "CSetting.h"

#include "CRegistry.h"
#include "RegistryBatch.h"

#include <QtGlobal>

#include <limits>

// History entries are addressed by slot number rather than by SettingId, so their key path is kept
// here.
CSetting::CSetting(const DataPaths& paths)
    : m_registryFile(paths.RegistryPath()), m_dataDir(paths.DataDir()),
      m_keyHistory(QStringLiteral("SOFTWARE\\Marvosa\\Marosms\\History")) {}

// Does not call CommitBatch: whoever began a batch has to end it before this object goes away.
CSetting::~CSetting() = default;

// --- Batches
void CSetting::BeginBatch() {
    // A second call keeps the batch already running. Calls are not counted, so the first
    // CommitBatch ends it however many times this was called.
    if (!m_batch)
        m_batch = std::make_shared<RegistryBatch>(m_registryFile);
}

bool CSetting::CommitBatch() {
    if (!m_batch)
        return true;
    // The batch is detached before the commit, so later calls go straight to the file whether or
    // not it succeeds. After a failed commit a second CommitBatch finds no batch and returns true;
    // it is not a retry.
    const std::shared_ptr<RegistryBatch> batch = std::move(m_batch);
    m_batch.reset();
    QString error;
    return batch->Commit(&error) && error.isEmpty();
}

// Drops the batch without committing it; the next read comes from the file again. Does nothing
// when no batch is running.
void CSetting::DiscardBatch() {
    m_batch.reset();
}

// Runs several writes as one commit. Inside a batch begun by the caller it only joins in, and true
// then means that the values were accepted, not that they are in the file; that depends on the
// caller's CommitBatch.
bool CSetting::Batched(const std::function<bool()>& write) {
    if (m_batch)
        return write();
    BeginBatch();
    const bool written = write();
    // CommitBatch stands first so that it runs even when written is false; otherwise the batch
    // would stay open. Writes that were accepted are therefore still committed when another one
    // failed, and the result is false.
    return CommitBatch() && written;
}

// The returned object points into m_batch, so it must be gone before the batch is committed or
// discarded. The helpers here use it within a single call.
std::unique_ptr<CRegistry> CSetting::Registry() const {
    return m_batch ? std::make_unique<CRegistry>(*m_batch)
                   : std::make_unique<CRegistry>(m_registryFile);
}

// A value read for the first time is written with its default, so that after the first run
// the file shows every value the program uses.
int CSetting::ReadDword(const QString& key, const QString& name, int defaultValue) const {
    const std::unique_ptr<CRegistry> reg = Registry();
    // Opening with create set means that even a read makes a missing key. If that fails, the
    // default is returned and nothing is stored.
    if (!reg->Open(RegRoot::LocalMachine, key, true))
        return defaultValue;
    // NoDefault keeps this read from writing: an existing value that is not four bytes long stays
    // as it is and reads as 57072, not as defaultValue.
    if (reg->ValueExists(name))
        return reg->ReadDword(name, CRegistry::NoDefault);
    // The result is ignored, so a file that cannot be written still yields usable defaults; the
    // write is tried again at the next read.
    reg->WriteDword(name, defaultValue);
    return defaultValue;
}

bool CSetting::WriteDword(const QString& key, const QString& name, int value) const {
    const std::unique_ptr<CRegistry> reg = Registry();
    return reg->Open(RegRoot::LocalMachine, key, true) && reg->WriteDword(name, value);
}

QString CSetting::ReadString(const QString& key, const QString& name,
                             const QString& defaultValue) const {
    const std::unique_ptr<CRegistry> reg = Registry();
    if (!reg->Open(RegRoot::LocalMachine, key, true))
        return defaultValue;
    // The test is for presence, not for content: a stored empty text is returned as empty and is
    // not replaced by the default.
    if (reg->ValueExists(name))
        return reg->ReadString(name);
    reg->WriteString(name, defaultValue);
    return defaultValue;
}

bool CSetting::WriteString(const QString& key, const QString& name, const QString& text) const {
    const std::unique_ptr<CRegistry> reg = Registry();
    return reg->Open(RegRoot::LocalMachine, key, true) && reg->WriteString(name, text);
}

// --- By the table
QString CSetting::DefaultText(const SettingSpec& spec) const {
    const QString text = QString::fromUtf8(spec.textDefault);
    // A leading "@/" stands for the data folder. mid(1) drops only the "@", so with the folder
    // /home/u/data the default "@/a.wav" becomes "/home/u/data/a.wav". The expanded path is what
    // the first read stores, so a value already written does not follow a later change of the data
    // folder.
    return text.startsWith(QLatin1String("@/")) ? m_dataDir + text.mid(1) : text;
}

int CSetting::Dword(SettingId id) const {
    const SettingSpec& spec = SettingTable::Of(id);
    // Checked in debug builds only: the caller must pass an id whose row is a number, as Text
    // needs one whose row is a string.
    Q_ASSERT(spec.type == kRegDword);
    return ReadDword(SettingTable::KeyPath(spec), QLatin1String(spec.name), spec.dwordDefault);
}

bool CSetting::SetDword(SettingId id, int value) {
    const SettingSpec& spec = SettingTable::Of(id);
    // A row of the other type or one marked read-only is refused before the registry is opened.
    // This concerns callers' writes only: a read of a read-only row still stores its default.
    if (spec.type != kRegDword || !spec.writable)
        return false;
    return WriteDword(SettingTable::KeyPath(spec), QLatin1String(spec.name), value);
}

QString CSetting::Text(SettingId id) const {
    const SettingSpec& spec = SettingTable::Of(id);
    Q_ASSERT(spec.type == kRegSz);
    return ReadString(SettingTable::KeyPath(spec), QLatin1String(spec.name), DefaultText(spec));
}

bool CSetting::SetText(SettingId id, const QString& text) {
    const SettingSpec& spec = SettingTable::Of(id);
    if (spec.type != kRegSz || !spec.writable)
        return false;
    return WriteString(SettingTable::KeyPath(spec), QLatin1String(spec.name), text);
}

// --- List columns and sort order.
ColumnWidths CSetting::GetColumnWidths() const {
    // Four separate reads. Without a batch each one consults the file on its own, so a change made
    // in between can give a mix of old and new widths.
    ColumnWidths w;
    w.colTgl = Dword(SettingId::ColTgl);
    w.colJam = Dword(SettingId::ColJam);
    w.colPen = Dword(SettingId::ColPen);
    w.colIsi = Dword(SettingId::ColIsi);
    return w;
}

bool CSetting::SetColumnWidths(const ColumnWidths& w) {
    return Batched([&] {
        bool ok = SetDword(SettingId::ColTgl, w.colTgl);
        // The call stands before "&& ok" so that it runs even after an earlier failure; the other
        // way round, one refused column would skip the rest.
        ok = SetDword(SettingId::ColJam, w.colJam) && ok;
        ok = SetDword(SettingId::ColPen, w.colPen) && ok;
        return SetDword(SettingId::ColIsi, w.colIsi) && ok;
    });
}

// The file keeps the sort key non-negative: the opposite direction of column k is 10 + k.
int CSetting::GetSortListSms() const {
    const int stored = Dword(SettingId::SortListSms);
    // A stored 13 reads as 10 - 13 = -3, and a stored 3 stays 3. Exactly 10 is not converted.
    return stored > 10 ? 10 - stored : stored;
}

bool CSetting::SetSortListSms(int key) {
    // The lowest key accepted is -2147483637, which is stored as 2147483647, the largest int.
    if (key < -(std::numeric_limits<int>::max() - 10))
        return false; // 10 + |key| would not fit
    // Key -3 is stored as 10 + 3 = 13, the reverse of GetSortListSms. Only keys up to 10 come back
    // unchanged: 12 would be stored as 12 and read as -2. Column 0 has no opposite direction,
    // because -0 is 0.
    return SetDword(SettingId::SortListSms, key < 0 ? 10 - key : key);
}

// --- History: a missing slot reads "" without being created.
QString CSetting::GetHistory(int slot) const {
    if (slot < 0 || slot >= kHistorySlots)
        return QString();
    const std::unique_ptr<CRegistry> reg = Registry();
    // The History key itself is created when missing, although the slot is not.
    if (!reg->Open(RegRoot::LocalMachine, m_keyHistory, true))
        return QString();
    // Passing no default is what keeps a missing slot from being written; the helper ReadString
    // would create it.
    return reg->ReadString(QString::number(slot));
}

bool CSetting::SetHistory(int slot, const QString& entry) {
    if (slot < 0 || slot >= kHistorySlots)
        return false;
    // The slot number in decimal is the value name, so slot 0 is stored under "0". Outside a batch
    // each call is a file write of its own, which is why SetHistoryEntries groups them.
    return WriteString(m_keyHistory, QString::number(slot), entry);
}

bool CSetting::SetHistoryEntries(const QStringList& entries) {
    return Batched([&] {
        bool ok = true;
        // Every slot is written. value() gives an empty text past the end of the list, so two
        // entries fill slots 0 and 1 and blank the others, while entries beyond kHistorySlots are
        // ignored.
        for (int slot = 0; slot < kHistorySlots; ++slot)
            ok = SetHistory(slot, entries.value(slot)) && ok;
        return ok;
    });
}

bool CSetting::ClearHistory() {
    // Blanks the slots rather than removing them: the values remain in the file with empty text.
    return SetHistoryEntries(QStringList());
}

// --- The named preferences, each after its row of the table.
QString CSetting::GetTimeout() const {
    return Text(SettingId::Timeout);
}
bool CSetting::SetTimeout(const QString& text) {
    return SetText(SettingId::Timeout, text);
}
QString CSetting::GetConnection() const {
    return Text(SettingId::Connection);
}
bool CSetting::SetConnection(const QString& text) {
    return SetText(SettingId::Connection, text);
}
int CSetting::GetIsHapus() const {
    return Dword(SettingId::IsHapus);
}
bool CSetting::SetIsHapus(int value) {
    return SetDword(SettingId::IsHapus, value);
}
int CSetting::GetIsSaveToSent() const {
    return Dword(SettingId::IsSaveToSent);
}
bool CSetting::SetIsSaveToSent(int value) {
    return SetDword(SettingId::IsSaveToSent, value);
}
QString CSetting::GetSuaraRec() const {
    return Text(SettingId::SuaraRec);
}
bool CSetting::SetSuaraRec(const QString& text) {
    return SetText(SettingId::SuaraRec, text);
}
QString CSetting::GetSuaraSent() const {
    return Text(SettingId::SuaraSent);
}
bool CSetting::SetSuaraSent(const QString& text) {
    return SetText(SettingId::SuaraSent, text);
}
QString CSetting::GetSuaraNewMsg() const {
    return Text(SettingId::SuaraNewMsg);
}
bool CSetting::SetSuaraNewMsg(const QString& text) {
    return SetText(SettingId::SuaraNewMsg, text);
}
int CSetting::GetIsSuaraOn() const {
    return Dword(SettingId::IsSuaraOn);
}
bool CSetting::SetIsSuaraOn(int value) {
    return SetDword(SettingId::IsSuaraOn, value);
}
int CSetting::GetIsSuaraRecOn() const {
    return Dword(SettingId::IsSuaraRecOn);
}
bool CSetting::SetIsSuaraRecOn(int value) {
    return SetDword(SettingId::IsSuaraRecOn, value);
}
int CSetting::GetIsSuaraSentOn() const {
    return Dword(SettingId::IsSuaraSentOn);
}
bool CSetting::SetIsSuaraSentOn(int value) {
    return SetDword(SettingId::IsSuaraSentOn, value);
}
int CSetting::GetIsSuaraNewMsgOn() const {
    return Dword(SettingId::IsSuaraNewMsgOn);
}
bool CSetting::SetIsSuaraNewMsgOn(int value) {
    return SetDword(SettingId::IsSuaraNewMsgOn, value);
}
int CSetting::GetIsSuaraTapIconOn() const {
    return Dword(SettingId::IsSuaraTapIconOn);
}
bool CSetting::SetIsSuaraTapIconOn(int value) {
    return SetDword(SettingId::IsSuaraTapIconOn, value);
}
int CSetting::GetNoFilter() const {
    return Dword(SettingId::NoFilter);
}
bool CSetting::SetNoFilter(int value) {
    return SetDword(SettingId::NoFilter, value);
}
int CSetting::GetNoCategoryContact() const {
    return Dword(SettingId::NoCategoryContact);
}
bool CSetting::SetNoCategoryContact(int value) {
    return SetDword(SettingId::NoCategoryContact, value);
}
int CSetting::GetNoFilterShowSms() const {
    return Dword(SettingId::NoFilterShowSms);
}
bool CSetting::SetNoFilterShowSms(int value) {
    return SetDword(SettingId::NoFilterShowSms, value);
}
QString CSetting::GetDialerSkin() const {
    return Text(SettingId::DialerSkin);
}
bool CSetting::SetDialerSkin(const QString& text) {
    return SetText(SettingId::DialerSkin, text);
}
int CSetting::GetIsActivePass() const {
    return Dword(SettingId::IsActivePass);
}
bool CSetting::SetIsActivePass(int value) {
    return SetDword(SettingId::IsActivePass, value);
}
int CSetting::GetIsMaskPass() const {
    return Dword(SettingId::IsMaskPass);
}
bool CSetting::SetIsMaskPass(int value) {
    return SetDword(SettingId::IsMaskPass, value);
}
QString CSetting::GetPassword() const {
    return Text(SettingId::Password);
}
bool CSetting::SetPassword(const QString& text) {
    return SetText(SettingId::Password, text);
}
int CSetting::GetIsGetSmsWhenActive() const {
    return Dword(SettingId::IsGetSmsWhenActive);
}
bool CSetting::SetIsGetSmsWhenActive(int value) {
    return SetDword(SettingId::IsGetSmsWhenActive, value);
}
int CSetting::GetIsShowSplash() const {
    return Dword(SettingId::IsShowSplash);
}
bool CSetting::SetIsShowSplash(int value) {
    return SetDword(SettingId::IsShowSplash, value);
}
int CSetting::GetIsLedOnNewSms() const {
    return Dword(SettingId::IsLedOnNewSms);
}
bool CSetting::SetIsLedOnNewSms(int value) {
    return SetDword(SettingId::IsLedOnNewSms, value);
}
int CSetting::GetIsLimitPreviewSms() const {
    return Dword(SettingId::IsLimitPreviewSms);
}
bool CSetting::SetIsLimitPreviewSms(int value) {
    return SetDword(SettingId::IsLimitPreviewSms, value);
}
int CSetting::GetNumLimitPreviewSms() const {
    return Dword(SettingId::NumLimitPreviewSms);
}
bool CSetting::SetNumLimitPreviewSms(int value) {
    return SetDword(SettingId::NumLimitPreviewSms, value);
}
int CSetting::GetIsConfirmReplaceSyncContact() const {
    return Dword(SettingId::IsConfirmReplaceSyncContact);
}
bool CSetting::SetIsConfirmReplaceSyncContact(int value) {
    return SetDword(SettingId::IsConfirmReplaceSyncContact, value);
}
int CSetting::GetIsConfirmAddSyncContact() const {
    return Dword(SettingId::IsConfirmAddSyncContact);
}
bool CSetting::SetIsConfirmAddSyncContact(int value) {
    return SetDword(SettingId::IsConfirmAddSyncContact, value);
}
QString CSetting::GetContactsFile() const {
    return Text(SettingId::ContactsFile);
}
bool CSetting::SetContactsFile(const QString& text) {
    return SetText(SettingId::ContactsFile, text);
}
int CSetting::GetIsNoPhoneOffered() const {
    return Dword(SettingId::IsNoPhoneOffered);
}
bool CSetting::SetIsNoPhoneOffered(int value) {
    return SetDword(SettingId::IsNoPhoneOffered, value);
}
QString CSetting::GetFontFace() const {
    return Text(SettingId::FontFace);
}
bool CSetting::SetFontFace(const QString& text) {
    return SetText(SettingId::FontFace, text);
}
int CSetting::GetFontSize() const {
    return Dword(SettingId::FontSize);
}
bool CSetting::SetFontSize(int value) {
    return SetDword(SettingId::FontSize, value);
}
int CSetting::GetIsClearType() const {
    return Dword(SettingId::IsClearType);
}
bool CSetting::SetIsClearType(int value) {
    return SetDword(SettingId::IsClearType, value);
}
int CSetting::GetIsScheduled() const {
    return Dword(SettingId::IsScheduled);
}
bool CSetting::SetIsScheduled(int value) {
    return SetDword(SettingId::IsScheduled, value);
}
int CSetting::GetSchedulerHour() const {
    return Dword(SettingId::SchedulerHour);
}
bool CSetting::SetSchedulerHour(int value) {
    return SetDword(SettingId::SchedulerHour, value);
}
int CSetting::GetSchedulerMinute() const {
    return Dword(SettingId::SchedulerMinute);
}
bool CSetting::SetSchedulerMinute(int value) {
    return SetDword(SettingId::SchedulerMinute, value);
}
int CSetting::GetIsScheduledDay() const {
    return Dword(SettingId::IsScheduledDay);
}
int CSetting::GetIsScheduledAM() const {
    return Dword(SettingId::IsScheduledAM);
}
int CSetting::GetSchedulerHourDay() const {
    return Dword(SettingId::SchedulerHourDay);
}
int CSetting::GetSchedulerMinuteDay() const {
    return Dword(SettingId::SchedulerMinuteDay);
}
int CSetting::GetBgColor() const {
    return Dword(SettingId::BgColor);
}
bool CSetting::SetBgColor(int value) {
    return SetDword(SettingId::BgColor, value);
}
int CSetting::GetIsQuoteSms() const {
    return Dword(SettingId::IsQuoteSms);
}
bool CSetting::SetIsQuoteSms(int value) {
    return SetDword(SettingId::IsQuoteSms, value);
}
int CSetting::GetIsShowSenderForwardSms() const {
    return Dword(SettingId::IsShowSenderForwardSms);
}
bool CSetting::SetIsShowSenderForwardSms(int value) {
    return SetDword(SettingId::IsShowSenderForwardSms, value);
}
QString CSetting::GetSignature() const {
    return Text(SettingId::Signature);
}
bool CSetting::SetSignature(const QString& text) {
    return SetText(SettingId::Signature, text);
}
int CSetting::GetIsCutQuotedSms() const {
    return Dword(SettingId::IsCutQuotedSms);
}
bool CSetting::SetIsCutQuotedSms(int value) {
    return SetDword(SettingId::IsCutQuotedSms, value);
}
int CSetting::GetNumCutQuotedSms() const {
    return Dword(SettingId::NumCutQuotedSms);
}
bool CSetting::SetNumCutQuotedSms(int value) {
    return SetDword(SettingId::NumCutQuotedSms, value);
}
int CSetting::GetIsConfirmDelSms() const {
    return Dword(SettingId::IsConfirmDelSms);
}
bool CSetting::SetIsConfirmDelSms(int value) {
    return SetDword(SettingId::IsConfirmDelSms, value);
}
int CSetting::GetIsSmsPrefix() const {
    return Dword(SettingId::IsSmsPrefix);
}
bool CSetting::SetIsSmsPrefix(int value) {
    return SetDword(SettingId::IsSmsPrefix, value);
}
QString CSetting::GetSmsPrefix() const {
    return Text(SettingId::SmsPrefix);
}
bool CSetting::SetSmsPrefix(const QString& text) {
    return SetText(SettingId::SmsPrefix, text);
}
int CSetting::GetIsSaveSmsPrefix() const {
    return Dword(SettingId::IsSaveSmsPrefix);
}
bool CSetting::SetIsSaveSmsPrefix(int value) {
    return SetDword(SettingId::IsSaveSmsPrefix, value);
}
int CSetting::GetIsAktifButMapper() const {
    return Dword(SettingId::IsAktifButMapper);
}
bool CSetting::SetIsAktifButMapper(int value) {
    return SetDword(SettingId::IsAktifButMapper, value);
}
int CSetting::GetButton1() const {
    return Dword(SettingId::Button1);
}
bool CSetting::SetButton1(int value) {
    return SetDword(SettingId::Button1, value);
}
int CSetting::GetButton2() const {
    return Dword(SettingId::Button2);
}
bool CSetting::SetButton2(int value) {
    return SetDword(SettingId::Button2, value);
}
int CSetting::GetButton3() const {
    return Dword(SettingId::Button3);
}
bool CSetting::SetButton3(int value) {
    return SetDword(SettingId::Button3, value);
}
int CSetting::GetButton4() const {
    return Dword(SettingId::Button4);
}
bool CSetting::SetButton4(int value) {
    return SetDword(SettingId::Button4, value);
}
int CSetting::GetBottom() const {
    return Dword(SettingId::Bottom);
}
bool CSetting::SetBottom(int value) {
    return SetDword(SettingId::Bottom, value);
}
