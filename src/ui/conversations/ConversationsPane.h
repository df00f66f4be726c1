// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <vector>

class ConversationFilter;
class ConversationListModel;
class ConversationReplyBox;
class ConversationThreadModel;
class DesktopSession;
class MessageBubbleDelegate;
class QLabel;
class QListView;
class QSplitter;
class QToolButton;

// The Conversations view of the main screen: the conversations on the left, the one chosen on
// the right with its messages in time order and the reply box below. Everything shown comes
// from the window's mirror of the store, so it works while the phone worker holds the store.
// Opening a conversation marks its messages read.
class ConversationsPane : public QWidget {
    Q_OBJECT
public:
    explicit ConversationsPane(DesktopSession& session, QWidget* parent = nullptr);
    ~ConversationsPane() override;

    // The tab that shows the view, for the row of folder tabs.
    static QToolButton* MakeTab(QWidget* parent);

    // The view is shown: grouped on first use, the names read again, the chosen one kept.
    void Activate();
    // Shows the conversation of a party key (and marks its messages read); "" shows none.
    void Open(const QString& key);
    QString CurrentKey() const { return m_key; }
    // The tool bar's filter: only the conversations whose name, number or newest message holds
    // the text are listed; the one open stays open.
    void SetFilter(const QString& text);

    void ApplyFont(const QFont& font);
    // The theme colour's palettes, as the SMS list and preview have them.
    void ApplyBackground();

    ConversationListModel* Conversations() const { return m_conversations; }
    ConversationThreadModel* Thread() const { return m_thread; }
    QListView* ConversationView() const { return m_lstConversations; }
    QListView* ThreadView() const { return m_lstConversation; }
    ConversationReplyBox* ReplyBox() const { return m_reply; }

Q_SIGNALS:
    // shown of total conversations pass the filter.
    void countsChanged(int shown, int total);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OnCurrentChanged();
    void LoadNames();
    void LoadDelivery();
    // The chosen conversation read again from the mirror.
    void Reopen();
    // The list's row of key made current, or none, without opening anything.
    void SelectQuietly(const QString& key);
    // The filter's counts, while the view is shown.
    void TellCounts();
    void MarkRead(const std::vector<RecordId>& ids);
    // The batch of messages before those shown, once the view is scrolled to its top.
    void ShowEarlier();
    void ShowTitle();
    void CopyCurrentText();

    DesktopSession& m_session;
    ConversationListModel* m_conversations = nullptr;
    ConversationFilter* m_shown = nullptr; // what the list shows of m_conversations
    ConversationThreadModel* m_thread = nullptr;
    MessageBubbleDelegate* m_bubbles = nullptr;
    QSplitter* m_split = nullptr;
    QListView* m_lstConversations = nullptr;
    QListView* m_lstConversation = nullptr;
    QLabel* m_lblTitle = nullptr;
    ConversationReplyBox* m_reply = nullptr;
    QString m_key;
    QHash<QString, QString> m_unsent; // what was typed for each conversation left
    bool m_filled = false;
    bool m_filtering = false;
};
