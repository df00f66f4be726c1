// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingTable.h"
#include "services/DataPaths.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CRegistry;
class RegistryBatch;

// The four widths of the SMS list columns, in the order of the list.
struct ColumnWidths {
    int colTgl = 40; // "Dt"
    int colJam = 44; // "Hr"
    int colPen = 79; // "Sender"
    int colIsi = 62; // "Message"
};

// Every preference of the program as one registry value, after the one table of names, types
// and defaults (SettingTable). Each getter reads the value when it is called (a value read for
// the first time is written with its default); each setter writes at once, or, between
// BeginBatch and CommitBatch, with the others of the batch in one rewrite. Create one where a
// preference is needed and drop it; it holds no values itself. Registry failures are silent:
// getters then return the default, setters write nothing and return false.
class CSetting {
public:
    static constexpr int kHistorySlots = 15;

    explicit CSetting(const DataPaths& paths);
    virtual ~CSetting();

    // --- Any preference of the table (a settings page loads and saves through these) -------
    int Dword(SettingId id) const;
    bool SetDword(SettingId id, int value); // false for a value the program only reads
    QString Text(SettingId id) const;
    bool SetText(SettingId id, const QString& text);
    // The default a getter gives, "@/" made a file of the data folder.
    QString DefaultText(const SettingSpec& spec) const;

    // --- Batches: the writes (and first-read defaults) of this object until CommitBatch are
    // made in one rewrite of the file; reads meanwhile see them. -------------------------------
    void BeginBatch();
    // Writes the batch; false when that failed (nothing of it was written).
    bool CommitBatch();
    void DiscardBatch();
    bool InBatch() const { return m_batch != nullptr; }

    // --- Setting: connection ------------------------------------------------------------
    QString GetTimeout() const; // decimal milliseconds, default "10000"
    bool SetTimeout(const QString& milliseconds);
    QString GetConnection() const; // device name, default "BTC1:"
    bool SetConnection(const QString& device);
    int GetIsHapus() const; // 1 = delete from the phone after retrieval
    bool SetIsHapus(int value);
    int GetIsSaveToSent() const;
    bool SetIsSaveToSent(int value);

    // --- Setting: sounds ----------------------------------------------------------------
    QString GetSuaraRec() const; // default "<data folder>/finish_rec.wav"
    bool SetSuaraRec(const QString& path);
    QString GetSuaraSent() const; // default "<data folder>/sent.wav"
    bool SetSuaraSent(const QString& path);
    QString GetSuaraNewMsg() const; // default "<data folder>/newmsg.wav"
    bool SetSuaraNewMsg(const QString& path);
    int GetIsSuaraOn() const;
    bool SetIsSuaraOn(int value);
    int GetIsSuaraRecOn() const;
    bool SetIsSuaraRecOn(int value);
    int GetIsSuaraSentOn() const;
    bool SetIsSuaraSentOn(int value);
    int GetIsSuaraNewMsgOn() const;
    bool SetIsSuaraNewMsgOn(int value);
    int GetIsSuaraTapIconOn() const;
    bool SetIsSuaraTapIconOn(int value);

    // --- Setting: contact picker and list -------------------------------------------------
    int GetNoFilter() const;
    bool SetNoFilter(int value);
    int GetNoCategoryContact() const;
    bool SetNoCategoryContact(int value);
    int GetNoFilterShowSms() const;
    bool SetNoFilterShowSms(int value);
    ColumnWidths GetColumnWidths() const; // colTgl, colJam, colPen, colIsi
    bool SetColumnWidths(const ColumnWidths& widths);
    // The list's signed sort key: 1-based column, negative for the opposite direction.
    int GetSortListSms() const;
    bool SetSortListSms(int key);
    QString GetDialerSkin() const;
    bool SetDialerSkin(const QString& skin);

    // --- Setting: password ----------------------------------------------------------------
    int GetIsActivePass() const;
    bool SetIsActivePass(int value);
    int GetIsMaskPass() const;
    bool SetIsMaskPass(int value);
    QString GetPassword() const; // the stored digest
    bool SetPassword(const QString& digest);

    // --- Setting: general -----------------------------------------------------------------
    int GetIsGetSmsWhenActive() const;
    bool SetIsGetSmsWhenActive(int value);
    int GetIsShowSplash() const;
    bool SetIsShowSplash(int value);
    int GetIsLedOnNewSms() const;
    bool SetIsLedOnNewSms(int value);
    int GetIsLimitPreviewSms() const;
    bool SetIsLimitPreviewSms(int value);
    int GetNumLimitPreviewSms() const;
    bool SetNumLimitPreviewSms(int value);

    // --- Setting: phone book sync and address book ------------------------------------------
    int GetIsConfirmReplaceSyncContact() const;
    bool SetIsConfirmReplaceSyncContact(int value);
    int GetIsConfirmAddSyncContact() const;
    bool SetIsConfirmAddSyncContact(int value);
    QString GetContactsFile() const; // "" = contacts.vcf in the data folder
    bool SetContactsFile(const QString& path);
    // 1 = the window has offered the port choice or the virtual phone for a missing phone.
    int GetIsNoPhoneOffered() const;
    bool SetIsNoPhoneOffered(int value);

    // --- History: slots 0 to 14 (out of range: "" and no write) --------------------------
    QString GetHistory(int slot) const; // a missing slot reads "" and is not created
    bool SetHistory(int slot, const QString& entry);
    // Slot i gets entries[i], the slots past the end "": one rewrite of the file.
    bool SetHistoryEntries(const QStringList& entries);
    bool ClearHistory(); // writes "" to every slot, 0 first

    // --- Font -----------------------------------------------------------------------------
    QString GetFontFace() const;
    bool SetFontFace(const QString& face);
    int GetFontSize() const;
    bool SetFontSize(int points);
    int GetIsClearType() const;
    bool SetIsClearType(int value);

    // --- Scheduler (the daily values are read only) -------------------------------------
    int GetIsScheduled() const;
    bool SetIsScheduled(int value);
    int GetSchedulerHour() const;
    bool SetSchedulerHour(int hours);
    int GetSchedulerMinute() const;
    bool SetSchedulerMinute(int minutes);
    int GetIsScheduledDay() const;
    int GetIsScheduledAM() const;
    int GetSchedulerHourDay() const;
    int GetSchedulerMinuteDay() const;

    // --- Theme ----------------------------------------------------------------------------
    int GetBgColor() const; // colour reference 0x00BBGGRR, default 0x00FFF3BD
    bool SetBgColor(int colorRef);

    // --- Sms ------------------------------------------------------------------------------
    int GetIsQuoteSms() const;
    bool SetIsQuoteSms(int value);
    int GetIsShowSenderForwardSms() const;
    bool SetIsShowSenderForwardSms(int value);
    QString GetSignature() const;
    bool SetSignature(const QString& text);
    int GetIsCutQuotedSms() const;
    bool SetIsCutQuotedSms(int value);
    int GetNumCutQuotedSms() const;
    bool SetNumCutQuotedSms(int value);
    int GetIsConfirmDelSms() const;
    bool SetIsConfirmDelSms(int value);
    int GetIsSmsPrefix() const;
    bool SetIsSmsPrefix(int value);
    QString GetSmsPrefix() const;
    bool SetSmsPrefix(const QString& text);
    int GetIsSaveSmsPrefix() const;
    bool SetIsSaveSmsPrefix(int value);

    // --- ButtonMapper (buttons 1 to 4; -1 and 0 mean none) ------------------------------
    int GetIsAktifButMapper() const;
    bool SetIsAktifButMapper(int value);
    int GetButton1() const;
    bool SetButton1(int function);
    int GetButton2() const;
    bool SetButton2(int function);
    int GetButton3() const;
    bool SetButton3(int function);
    int GetButton4() const;
    bool SetButton4(int function);

    // --- WindowPos ------------------------------------------------------------------------
    int GetBottom() const; // split between list and preview, pixels
    bool SetBottom(int pixels);

    // The registry file these settings live in.
    QString RegistryFile() const { return m_registryFile; }

private:
    // A registry on the open batch, else on the file.
    std::unique_ptr<CRegistry> Registry() const;
    int ReadDword(const QString& key, const QString& name, int defaultValue) const;
    bool WriteDword(const QString& key, const QString& name, int value) const;
    QString ReadString(const QString& key, const QString& name, const QString& defaultValue) const;
    bool WriteString(const QString& key, const QString& name, const QString& text) const;
    // Runs write inside the open batch, else inside one of its own.
    bool Batched(const std::function<bool()>& write);

    QString m_registryFile;
    QString m_dataDir;
    QString m_keyHistory;
    // Shared by copies, so that a copy made during a batch writes into it too.
    std::shared_ptr<RegistryBatch> m_batch;
};
