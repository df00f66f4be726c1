// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "main/PaintPacer.h"
#include "main/SmsListModel.h"

#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>

class ConversationsPane;
class CSmsListCtrl;
class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolButton;
class DesktopSession;

// The main screen: the phone-link and message buttons, the four folder tabs, the SMS list,
// the counter row with the "Show" filter, the preview and the log row with the status line.
// It shows the store through the list model; commands are carried out by ViewCommands.
class CMarvosa_smsView : public QWidget {
    Q_OBJECT
public:
    explicit CMarvosa_smsView(DesktopSession& session, QWidget* parent = nullptr);
    ~CMarvosa_smsView() override;

    // Follows the store's events from now on (once it is loaded).
    void AttachStore();
    // The icon buttons and the message menu take the window's action of their command.
    void UseActions(const std::function<QAction*(int)>& actionOf);
    // Fills the list with the folder's records; field 0 name, 1 text, 2 number; an empty
    // text searches nothing. userAsked: opened by the user (the top item is selected and
    // read); otherwise the selection is kept and nothing is marked read.
    void ShowFolder(const QString& folder, int field = 1, const QString& text = QString(),
                    bool userAsked = true);
    // The current folder again, without search, keeping the selection.
    void RefreshFolder();
    // Shows only the messages holding text (in the sender, number, name or text), keeping the
    // sort and the selected messages that stay; "" shows all again.
    void SetFilter(const QString& text);
    QString CurrentFolder() const;
    void SetStatus(const QString& text);
    // The stored record the selected item stands for: its id, or 0 with no single selection.
    RecordId SelectedId() const;
    // A copy of the selected working copy; false without exactly one selected item.
    bool SelectedItem(CSMS& item) const;
    // Shows the selected item in the preview and marks it read.
    void ShowSelection();
    // Checks the folder's tab and shows it (the tab commands, Switch Folder).
    void OpenFolderTab(const QString& folder);
    // Delete (with its question, one for all) of the selected items.
    void DeleteSelected();
    // Read marks set on the selected items; an item marked unread lights no LED and plays
    // no sound (it is no new message), but counts as unread everywhere.
    void MarkSelected(bool read);
    // Long work: the progress bar and Stop beside the status line.
    void SetProgress(const QString& what, int done, int total);
    void SetBusy(bool busy);
    // The hardware-button dispatch: keys F9..F12 stand for the four buttons.
    void RunMappedFunction(int button);
    // Timer 1224 from the settings (at least 3 minutes).
    void ArmScheduler();
    void StartUpRetrieval();
    // A retrieval asked for by hand makes the one due at start-up unneeded.
    void CancelStartUpRetrieval() { m_timerStartUp.stop(); }
    // Writes the layout values (column widths, filter, sort key, split).
    void SaveLayout();
    void ApplyFont();
    // bgColor as the background ("Automatic": the desktop's colour).
    void ApplyBackground();
    // Characters of the text shown in the list, -1 for all.
    void SetPreviewLimit(int characters);

    CSmsListCtrl* List() const { return m_lstSms; }
    ConversationsPane* Conversations() const { return m_conversations; }
    SmsListModel* Model() { return &m_model; }
    QPlainTextEdit* Preview() const { return m_edtPreview; }
    QLabel* StatusLine() const { return m_lblTulisanLog; }
    int NewCount() const;
    int TotalCount() const;
    int SplitY() const;
    QTimer& SchedulerTimer() { return m_timerScheduler; }
    QTimer& StartUpTimer() { return m_timerStartUp; }
    QTimer& KeepAwakeTimer() { return m_timerKeepAwake; }

Q_SIGNALS:
    void commandRequested(int commandId);
    void stopRequested();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The preview's text of a row: for a Sent record whose delivery is known, a line more
    // that says it.
    QString PreviewOf(const MirrorRow& row, const QString& folder) const;
    void BuildButtons();
    void BuildTabs();
    void BuildCounterRow();
    void BuildLogRow();
    // The Conversations tab shows its view in the place of the list and preview.
    void ShowConversations(bool shown);
    void LoadLayout();
    void UpdateCounters();
    // The unread count of each folder on its tab ("Inbox (3)").
    void UpdateTabCounts();
    // After the list was filled anew, the messages selected before that are still listed.
    void KeepSelection(const std::vector<RecordId>& ids, RecordId current);
    void UpdateFilterVisibility();
    void OnSelectionChanged();
    void OnSchedulerTick();
    void OnKeyReleased(int key, bool fromPreview);
    void DeleteSeveral(int count);
    // Once the store removed them: saves, and selects and shows the row at their place.
    void AfterDeletion(int row);
    void CopyPreview();

    DesktopSession& m_session;
    SmsListModel m_model;
    CSmsListCtrl* m_lstSms = nullptr;
    QToolButton* m_chkInbox = nullptr;
    QToolButton* m_chkOutbox = nullptr;
    QToolButton* m_chkSent = nullptr;
    QToolButton* m_chkDrafts = nullptr;
    QToolButton* m_chkConversations = nullptr;
    ConversationsPane* m_conversations = nullptr;
    QButtonGroup* m_tabs = nullptr;
    QLabel* m_lblNew = nullptr;
    QLabel* m_lblIntJumPesanBaru = nullptr;
    QLabel* m_lblJumPesanTotal = nullptr;
    QLabel* m_lblIntJumPesanTotal = nullptr;
    QLabel* m_lblFilterDisplaySms = nullptr;
    QComboBox* m_cbDisplaySms = nullptr;
    QPlainTextEdit* m_edtPreview = nullptr;
    QPushButton* m_btnViewLog = nullptr;
    QLabel* m_lblTulisanLog = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_btnStop = nullptr;
    QSplitter* m_split = nullptr;
    QWidget* m_buttonRow = nullptr;
    QWidget* m_tabRow = nullptr;
    QList<QPair<QToolButton*, int>> m_iconButtons; // and the command of each
    QTimer m_timerScheduler;                       // 1224
    QTimer m_timerStartUp;                         // 1227
    QTimer m_timerKeepAwake;                       // 1226
    PaintPacer m_statusPaints{200}; // the status line and progress bar: five paints a second
    bool m_showingSelection = false;
    bool m_tabCheckedAtPress = false;
    bool m_filling = false;
    std::vector<RecordId> m_keptAcrossReset;
    RecordId m_currentAcrossReset = 0;
    bool m_restoringSplit = false;
    int m_pendingBottom = -1;
};
