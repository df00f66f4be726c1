// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversations/ConversationsPane.h"

#include "app/ConversationList.h"
#include "contacts/CContactTable.h"
#include "conversations/ConversationFilter.h"
#include "conversations/ConversationListModel.h"
#include "conversations/ConversationReplyBox.h"
#include "conversations/ConversationRowDelegate.h"
#include "conversations/ConversationThreadModel.h"
#include "conversations/MessageBubbleDelegate.h"
#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "link/operations/DeliveryLog.h"
#include "link/operations/RecipientParser.h"
#include "main/IconFactory.h"
#include "main/MirrorRow.h"
#include "main/RecordMirror.h"
#include "main/ThemeColour.h"
#include "profile/ProfileContext.h"
#include "settings/CNotify.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A number the phone can send to: digits, a leading "+" and the marks people write between.
bool TakesReplies(const QString& address) {
    // "+62 (812) 345-678" passes, a sender's name fails at its first letter, and a lone "+" fails
    // for want of a digit.
    int digits = 0;
    for (int i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        if (c.isDigit()) {
            ++digits;
        } else if (!(i == 0 && c == QLatin1Char('+')) && !QStringLiteral(" -().").contains(c)) {
            return false;
        }
    }
    return digits > 0;
}

} // namespace

// Builds the list on the left and the thread with its reply box on the right, then connects them.
// The list stays unfilled until Activate() finds a store.
ConversationsPane::ConversationsPane(DesktopSession& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("conversationsPane"));
    m_conversations = new ConversationListModel(session.Mirror(), this);
    m_thread = new ConversationThreadModel(session.Mirror(), this);

    m_lstConversations = new QListView(this);
    m_lstConversations->setObjectName(QStringLiteral("lstConversations"));
    m_lstConversations->setAccessibleName(tr("Conversations"));
    m_shown = new ConversationFilter(this);
    // The view shows the filter, not the model itself, so a row of m_conversations must go through
    // mapFromSource before it is used in the list.
    m_shown->setSourceModel(m_conversations);
    m_lstConversations->setModel(m_shown);
    m_lstConversations->setItemDelegate(new ConversationRowDelegate(m_lstConversations));
    // Lets the view measure one row and use its height for all, which keeps a long list quick.
    m_lstConversations->setUniformItemSizes(true);
    m_lstConversations->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstConversations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstConversations->installEventFilter(this);

    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lblConversationTitle"));
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblTitle->setAccessibleDescription(tr("Conversation with"));

    m_lstConversation = new QListView(this);
    m_lstConversation->setObjectName(QStringLiteral("lstConversation"));
    m_lstConversation->setAccessibleName(tr("Messages of the conversation"));
    m_lstConversation->setModel(m_thread);
    // Kept as a member because Open() and ApplyFont() call ForgetAll() on it.
    m_bubbles = new MessageBubbleDelegate(m_lstConversation);
    m_lstConversation->setItemDelegate(m_bubbles);
    // Messages differ much in height, so scrolling by whole rows would jump.
    m_lstConversation->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lstConversation->verticalScrollBar()->setSingleStep(20);
    m_lstConversation->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstConversation->setWordWrap(true);
    m_lstConversation->setResizeMode(QListView::Adjust);
    // A click on the chosen message (or F2) opens its text for selecting and copying.
    m_lstConversation->setEditTriggers(QAbstractItemView::SelectedClicked |
                                       QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed);
    m_lstConversation->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lstConversation->installEventFilter(this);

    m_reply = new ConversationReplyBox(session, this);

    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(m_lblTitle);
    column->addWidget(m_lstConversation, 1);
    column->addWidget(m_reply);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("splitConversations"));
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_lstConversations);
    m_split->addWidget(right);
    m_split->setStretchFactor(0, 2);
    m_split->setStretchFactor(1, 5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);

    connect(m_shown, &QAbstractItemModel::rowsInserted, this, &ConversationsPane::TellCounts);
    connect(m_shown, &QAbstractItemModel::rowsRemoved, this, &ConversationsPane::TellCounts);
    connect(m_shown, &QAbstractItemModel::modelReset, this, &ConversationsPane::TellCounts);
    // Must come after setModel(), which gives the view a new selection model; a connection made
    // earlier would be to the old one.
    connect(m_lstConversations->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ConversationsPane::OnCurrentChanged);
    // Grouped anew: the chosen conversation stays chosen where it still is.
    connect(m_conversations, &QAbstractItemModel::modelReset, this, [this] {
        if (m_conversations->RowOf(m_key) < 0) {
            Open(QString());
            return;
        }
        // The reset took the view's current row away. It is chosen again without a signal, so the
        // thread and the reply text are not opened anew.
        SelectQuietly(m_key);
        ShowTitle();
    });
    connect(m_thread, &ConversationThreadModel::messagesArrived, this,
            [this](const std::vector<RecordId>& ids) {
                // Seen as it comes when the conversation is in front of the user.
                if (isVisible() && window()->isActiveWindow()) {
                    MarkRead(ids);
                }
            });
    connect(m_thread, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        QScrollBar* bar = m_lstConversation->verticalScrollBar();
        // Looked at before the rows go in, as the maximum grows with them. Within 4 pixels counts
        // as the end: with a maximum of 1000, a value of 997 does. The answer is kept as a
        // property of the view until rowsInserted.
        m_lstConversation->setProperty("atEnd", bar->value() >= bar->maximum() - 4);
    });
    connect(m_thread, &QAbstractItemModel::rowsInserted, this, [this] {
        // A user who has scrolled up to read older messages is left there.
        if (m_lstConversation->property("atEnd").toBool()) {
            m_lstConversation->scrollToBottom();
        }
    });
    // At the top of what is shown, the earlier messages come, the one in view staying there.
    connect(m_lstConversation->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) {
                QScrollBar* bar = m_lstConversation->verticalScrollBar();
                // A list too short to scroll has equal minimum and maximum; without the second
                // test it would count as being at the top.
                if (value == bar->minimum() && bar->maximum() > bar->minimum() &&
                    m_thread->EarlierCount() > 0) {
                    // Put off until control is back in the event loop, so that rows are not added
                    // in the middle of the scroll bar's own change. ShowEarlier tests the position
                    // again, since it may have moved by then.
                    QTimer::singleShot(0, this, &ConversationsPane::ShowEarlier);
                }
            });
    connect(
        m_lstConversation, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("menuConversationMessage"));
            QAction* copy = menu.addAction(tr("Copy Text"), this, [this] { CopyCurrentText(); });
            copy->setObjectName(QStringLiteral("actCopyMessageText"));
            copy->setEnabled(m_lstConversation->currentIndex().isValid());
            // The point is in the coordinates of the viewport, not of the list with its frame.
            menu.exec(m_lstConversation->viewport()->mapToGlobal(at));
        });
    connect(&session, &DesktopSession::operationEnded, this, [this] {
        // An operation may have written to the delivery log. Names are left for Activate() while
        // the pane is hidden.
        LoadDelivery();
        if (isVisible()) {
            LoadNames();
        }
    });
    connect(m_reply, &ConversationReplyBox::sendEnded, this, [this] { LoadDelivery(); });
    // Shown before the store could be read (another program held it): filled once it is.
    connect(&session, &DesktopSession::storeLoaded, this, [this] {
        if (isVisible()) {
            Activate();
        }
    });
    RecordMirror& mirror = session.Mirror();
    // Every record anew (another program's file taken in): the conversation is read again.
    connect(&mirror, &RecordMirror::reloaded, this, [this] { Reopen(); });
    // A status report that comes (by another program too) may tell of a message shown here.
    connect(&mirror, &RecordMirror::rowsAdded, this, [this](const std::vector<RecordId>& ids) {
        for (RecordId id : ids) {
            const MirrorRow* row = m_session.Mirror().Find(id);
            if (row && row->box == MirrorRow::Box::Inbox &&
                ConversationList::IsStatusReport(row->text)) {
                LoadDelivery();
                // One load reads the whole log, so further reports among the same rows need no
                // other.
                return;
            }
        }
    });
    // Last, because Open() uses the models, the delegate and the reply box made above.
    Open(QString());
}

ConversationsPane::~ConversationsPane() = default;

QToolButton* ConversationsPane::MakeTab(QWidget* parent) {
    auto* tab = new QToolButton(parent);
    const QString text = tr("Conversations");
    tab->setObjectName(QStringLiteral("m_chkConversations"));
    tab->setText(text);
    tab->setAccessibleName(text);
    tab->setToolTip(tr("The messages by the person you wrote with (Ctrl+5)"));
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tab->setIcon(IconFactory::Themed(IconFactory::Icon::MailReply));
    tab->setIconSize(QSize(16, 16));
    // After the folders' Ctrl+1 to Ctrl+4.
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_5), tab);
    // setChecked(true) rather than a toggle: pressing the keys again leaves the tab chosen. The
    // shortcut is a child of the tab and goes with it.
    connect(key, &QShortcut::activated, tab, [tab] {
        tab->setChecked(true);
        tab->setFocus();
    });
    return tab;
}

// Fills the list on the first call that finds a store, then makes sure a conversation is open.
// Without a store m_filled stays false, so the call made on storeLoaded can still fill it.
void ConversationsPane::Activate() {
    if (!m_filled && m_session.HasStore()) {
        m_filled = true;
        LoadNames();
        m_conversations->Fill();
    } else {
        LoadNames();
    }
    if (m_key.isEmpty() && m_shown->rowCount() > 0) {
        // The change of the current row runs OnCurrentChanged, which opens the conversation.
        m_lstConversations->setCurrentIndex(m_shown->index(0, 0));
    } else if (!m_key.isEmpty()) {
        Open(m_key); // its messages are read now that they are seen
    }
    m_lstConversations->setFocus();
    TellCounts();
}

// Gives the rows left by the filter first, then all conversations. Nothing is sent while the pane
// is hidden; Activate() ends with a call of its own.
void ConversationsPane::TellCounts() {
    if (isVisible()) {
        Q_EMIT countsChanged(m_shown->rowCount(), m_conversations->rowCount());
    }
}

void ConversationsPane::LoadNames() {
    // The worker may be reading the address book (a phone book sync): the names wait.
    if (!m_session.StoreFree()) {
        // The names already set stay in use, and operationEnded tries again if the pane is
        // visible.
        return;
    }
    if (const CContactTable* table = m_session.Profile().Contacts()) {
        m_conversations->SetNames(PartyNames(table->Rows()));
        ShowTitle();
    }
}

// Reads the file afresh each time and hands the thread the parts grouped by record;
// ConversationThreadModel::StateOf then matches them to messages.
void ConversationsPane::LoadDelivery() {
    // The log is the send routine's and the retrieval's file, never the store.
    DeliveryLog log;
    log.Load(m_session.Paths().File(DeliveryLog::FileName()), nullptr);
    m_thread->SetDelivery(log.ByRecord());
}

void ConversationsPane::OnCurrentChanged() {
    if (m_filtering) {
        return; // the filter took the row away: the conversation stays open
    }
    // With no current row the key is empty, which closes the conversation.
    Open(m_lstConversations->currentIndex().data(ConversationListModel::KeyRole).toString());
}

// Changes the conversation, or with the key already open just brings the list, title and recipient
// up to date and marks messages read. The steps run in order: the reply text is saved under the
// old key before m_key changes.
void ConversationsPane::Open(const QString& key) {
    if (!m_key.isEmpty()) {
        m_unsent.insert(m_key, m_reply->Editor()->toPlainText());
    }
    // An empty key never counts as the same, so Open(QString()) clears the thread even when
    // nothing was open.
    const bool same = key == m_key && !key.isEmpty();
    m_key = key;
    if (!same) {
        m_bubbles->ForgetAll();
        // Loaded before the thread opens, so its rows have their delivery marks from the start.
        LoadDelivery();
        m_thread->Open(key, m_conversations->Messages(key));
        m_lstConversation->scrollToBottom();
    }
    // Opened by another way than the list (a notification, the program): the list follows.
    if (m_lstConversations->currentIndex().data(ConversationListModel::KeyRole).toString() != key) {
        // Quietly, or the list would call Open() again for the same key.
        SelectQuietly(key);
    }
    ShowTitle();
    const int index = m_conversations->List().IndexOf(key);
    QString toText;
    if (index >= 0) {
        const QString address = m_conversations->List().At(index).address;
        const QString name = m_conversations->NameOf(key);
        // A sender that is a word, not a number, leaves toText empty, so the reply box gets no
        // recipient.
        if (TakesReplies(address)) {
            toText = name.isEmpty() ? address : BuildRecipientText(name, address);
        }
    }
    m_reply->SetRecipient(toText);
    // The editor is left alone for the conversation already open and while a message is being
    // sent. take() moves the saved text out of m_unsent; a conversation with none starts with an
    // empty editor.
    if (!same && !m_reply->IsSending()) {
        m_reply->Editor()->setPlainText(m_unsent.take(key));
    }
    // A conversation opened while the pane is hidden stays unread until Activate() opens it again.
    // Ids() includes the earlier messages that have no row yet.
    if (isVisible()) {
        MarkRead(m_thread->Ids());
    }
}

void ConversationsPane::ShowEarlier() {
    QScrollBar* bar = m_lstConversation->verticalScrollBar();
    // Several timers may have been started, or the user may have scrolled on, so the conditions
    // are tested again.
    if (bar->value() != bar->minimum() || m_thread->EarlierCount() == 0) {
        return;
    }
    // A point just inside the top left corner finds the row at the top of the view.
    QModelIndex first = m_lstConversation->indexAt(QPoint(4, 1));
    if (first.data(ConversationThreadModel::SeparatorRole).toBool()) {
        first = first.siblingAtRow(first.row() + 1); // a day's row may go with the batch
    }
    // A persistent index follows its message as rows change above it: from row 1 it goes to 0 when
    // the day's row is removed, then to 430 when 430 rows are put in front.
    const QPersistentModelIndex top = first;
    m_thread->ShowEarlier(ConversationThreadModel::kBatch);
    if (top.isValid()) {
        m_lstConversation->scrollTo(top, QAbstractItemView::PositionAtTop);
    }
}

// Makes the list show key as chosen without opening it. A conversation that is gone or hidden by
// the filter leaves the list with no choice, while the thread stays as it is.
void ConversationsPane::SelectQuietly(const QString& key) {
    const int row = m_conversations->RowOf(key);
    const QModelIndex shown =
        row < 0 ? QModelIndex() : m_shown->mapFromSource(m_conversations->index(row));
    // Blocks currentChanged, which would lead through OnCurrentChanged back to Open(). The view
    // hears nothing either, hence the repaint asked for at the end.
    const QSignalBlocker quiet(m_lstConversations->selectionModel());
    if (shown.isValid()) {
        m_lstConversations->setCurrentIndex(shown);
    } else {
        m_lstConversations->selectionModel()->clear();
    }
    m_lstConversations->viewport()->update();
}

void ConversationsPane::SetFilter(const QString& text) {
    // While rows vanish the view may move its current row to a neighbour; the flag keeps
    // OnCurrentChanged from opening that one.
    m_filtering = true;
    m_shown->SetFilter(RowFilter(text));
    m_filtering = false;
    // Chooses the open conversation again if the new filter lets it through.
    SelectQuietly(m_key);
    TellCounts();
}

void ConversationsPane::Reopen() {
    if (m_key.isEmpty()) {
        return;
    }
    // Goes to the model directly, since the pane's Open() does not read the messages again for the
    // key already open. The reply text and its recipient are not touched.
    m_thread->Open(m_key, m_conversations->Messages(m_key));
    m_lstConversation->scrollToBottom();
}

void ConversationsPane::MarkRead(const std::vector<RecordId>& ids) {
    // Without a message marked in this call, the LED setting is left alone.
    bool marked = false;
    for (RecordId id : ids) {
        const MirrorRow* row = m_session.Mirror().Find(id);
        if (row && !row->read) {
            m_session.MarkRead(id); // the mirror at once, the store now or after the operation
            marked = true;
        }
    }
    // The last new message read: the LED stops blinking, as it does in the list.
    if (marked && m_session.Mirror().UnreadIn(MirrorRow::Box::Inbox) == 0) {
        // The count is of the whole Inbox, so an unread message from another party keeps this from
        // being reached.
        m_session.Notify().SetLedBlinkOnNewSms(false);
    }
}

void ConversationsPane::ShowTitle() {
    const int index = m_conversations->List().IndexOf(m_key);
    if (index < 0) {
        // Tells an empty list apart from one where nothing is chosen.
        m_lblTitle->setText(m_conversations->rowCount() == 0 ? tr("No conversations yet")
                                                             : tr("Choose a conversation"));
        return;
    }
    const QString title = m_conversations->TitleOf(m_key);
    // Asked of the model, not the filter, so the title is right even while the filter hides the
    // conversation.
    const QString number = m_conversations
                               ->data(m_conversations->index(m_conversations->RowOf(m_key)),
                                      ConversationListModel::NumberRole)
                               .toString();
    // Where the title is the number itself, it is shown once.
    m_lblTitle->setText(title == number ? title : title + QStringLiteral("  ") + number);
}

// Serves both the menu and the copy keys. A day's row is passed over, as it is no message.
void ConversationsPane::CopyCurrentText() {
    const QModelIndex current = m_lstConversation->currentIndex();
    if (current.isValid() && !current.data(ConversationThreadModel::SeparatorRole).toBool()) {
        QApplication::clipboard()->setText(current.data().toString());
    }
}

void ConversationsPane::ApplyFont(const QFont& font) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_lstConversations, m_lstConversation,
                                                      m_lblTitle, m_reply->Editor()}) {
        w->setFont(font);
    }
    QFont bold = font;
    bold.setBold(true);
    // After the loop, which has just given the title the plain font.
    m_lblTitle->setFont(bold);
    // Room for an international number beside the time of its newest message.
    m_lstConversations->setMinimumWidth(
        QFontMetrics(bold).horizontalAdvance(QStringLiteral("+6281234567890  00/00/00 00:00")) +
        24);
    // Before the new layout, which asks the delegate for the sizes again in the new font.
    m_bubbles->ForgetAll();
    m_lstConversation->doItemsLayout();
}

void ConversationsPane::ApplyBackground() {
    const DataPaths& paths = m_session.Paths();
    m_lstConversations->setPalette(ThemeColour::ForBox(paths, QColor(0xF8, 0xF8, 0xF8)));
    m_lstConversation->setPalette(ThemeColour::ForBox(paths, Qt::white));
    m_reply->Editor()->setPalette(ThemeColour::ForBox(paths, Qt::white));
}

// Watches both lists. Returning true ends the key there; otherwise the list would act on it as
// well.
bool ConversationsPane::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // From the list, Return goes to the reply box.
        if (watched == m_lstConversations && enter && m_reply->Editor()->isEnabled()) {
            m_reply->Editor()->setFocus();
            return true;
        }
        // The list has a copy of its own for these keys; taking them here keeps the result the
        // same as that of the menu.
        if (watched == m_lstConversation && k->matches(QKeySequence::Copy)) {
            CopyCurrentText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
