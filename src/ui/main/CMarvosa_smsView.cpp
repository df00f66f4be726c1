// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/CMarvosa_smsView.h"

#include "app/CMarvosa_smsDoc.h"
#include "conversations/ConversationsPane.h"
#include "desktop/DesktopSession.h"
#include "desktop/WindowUserInterface.h"
#include "link/operations/DeliveryLog.h"
#include "link/operations/DeliveryState.h"
#include "main/CSmsListCtrl.h"
#include "main/CommandIds.h"
#include "main/CommandTable.h"
#include "main/IconFactory.h"
#include "main/ListFont.h"
#include "main/MappedFunctions.h"
#include "main/RecordMirror.h"
#include "main/SmsListRules.h"
#include "main/ThemeColour.h"
#include "settings/CNotify.h"
#include "settings/CSetting.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Shows one folder of messages above a preview, with command buttons, folder tabs, counters and a
// log row around them, or the conversations pane in their place. Rows come from the session's
// mirror through m_model into the list; selecting one row fills the preview and marks the message
// read. Most actions leave as a command number in commandRequested, while deleting and marking go
// straight to the session or its store. m_filling and m_showingSelection tell the model and
// selection handlers that code, not the user, is changing the list. The buttons need UseActions
// after construction, and folders stay empty until the session has a store.
constexpr int kStartUpDelayMs = 5000;
// While SetBusy(true) holds, DisplayOn is called once in this period, first after a full minute.
constexpr int kKeepAwakeMs = 60000;
// The shortest period ArmScheduler accepts, whatever the settings hold.
constexpr int kMinSchedulerMinutes = 3;

} // namespace

// Builds the widgets from top to bottom, connects them, then loads font and layout from the
// settings. The order matters: each Build method creates members that the lines after it place or
// connect, and the list must exist before its selection model can be connected.
CMarvosa_smsView::CMarvosa_smsView(DesktopSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_model(session.Mirror()) {
    setObjectName(QStringLiteral("CMarvosa_smsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);

    BuildButtons();
    column->addWidget(m_buttonRow);
    BuildTabs();
    column->addWidget(m_tabRow);

    m_lstSms = new CSmsListCtrl(&m_model, this);
    m_edtPreview = new QPlainTextEdit(this);
    m_edtPreview->setObjectName(QStringLiteral("m_edtPreview"));
    m_edtPreview->setAccessibleName(tr("Message preview"));
    m_edtPreview->setReadOnly(true);
    m_edtPreview->installEventFilter(this);

    auto* lower = new QWidget(this);
    auto* lowerColumn = new QVBoxLayout(lower);
    lowerColumn->setContentsMargins(0, 0, 0, 0);
    lowerColumn->setSpacing(2);
    BuildCounterRow();
    auto* counters = new QHBoxLayout;
    counters->setSpacing(6);
    counters->addWidget(m_lblNew);
    counters->addWidget(m_lblIntJumPesanBaru);
    counters->addSpacing(8);
    counters->addWidget(m_lblJumPesanTotal);
    counters->addWidget(m_lblIntJumPesanTotal);
    counters->addStretch(1);
    counters->addWidget(m_lblFilterDisplaySms);
    counters->addWidget(m_cbDisplaySms);
    lowerColumn->addLayout(counters);
    lowerColumn->addWidget(m_edtPreview, 1);

    m_split = new QSplitter(Qt::Vertical, this);
    m_split->setObjectName(QStringLiteral("splitListPreview"));
    // Neither the list nor the preview can be dragged down to nothing.
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_lstSms);
    m_split->addWidget(lower);
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 2);
    column->addWidget(m_split, 1);
    m_conversations = new ConversationsPane(session, this);
    // The pane shares the column with the splitter and starts hidden; ShowConversations shows one
    // of the two and hides the other.
    m_conversations->hide();
    column->addWidget(m_conversations, 1);

    // This row adds itself to the end of the view's layout, so it has to be built after everything
    // that stands above it.
    BuildLogRow();

    connect(m_lstSms, &CSmsListCtrl::commandRequested, this, &CMarvosa_smsView::commandRequested);
    connect(m_lstSms, &CSmsListCtrl::keyReleased, this,
            [this](int key) { OnKeyReleased(key, false); });
    // The connection is to the selection model the list has now. Giving the list another model
    // later would replace that object, and the preview would no longer follow the selection.
    connect(m_lstSms->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMarvosa_smsView::OnSelectionChanged);
    connect(&m_model, &SmsListModel::countsChanged, this, &CMarvosa_smsView::UpdateCounters);
    // Rows that went as one change of the whole list keep the selection of a row that stayed.
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // A reset drops the selection, so the ids are taken just before it. During ShowFolder's
        // own Fill nothing is kept here, because ShowFolder saves and restores the selection
        // itself.
        m_keptAcrossReset = m_filling ? std::vector<RecordId>() : m_lstSms->SelectedIds();
        m_currentAcrossReset = m_filling ? 0 : m_lstSms->CurrentId();
    });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        // exchange empties the kept ids while handing them over, so a later reset cannot bring
        // back a stale selection.
        if (!m_filling) {
            KeepSelection(std::exchange(m_keptAcrossReset, {}), m_currentAcrossReset);
        }
    });
    // The tab counts come from the mirror, not from the listed rows, so they follow messages of a
    // folder that is not shown.
    connect(&m_session.Mirror(), &RecordMirror::unreadChanged, this,
            &CMarvosa_smsView::UpdateTabCounts);

    // An operation may have changed any folder. The refresh keeps the selection and marks nothing
    // read.
    connect(&m_session, &DesktopSession::operationEnded, this, [this] { RefreshFolder(); });
    WindowUserInterface& ui = m_session.Ui();
    connect(&ui, &WindowUserInterface::statusChanged, this, &CMarvosa_smsView::SetStatus);
    connect(&ui, &WindowUserInterface::refreshRequested, this, [this] { RefreshFolder(); });
    connect(&ui, &WindowUserInterface::folderRequested, this,
            [this](const QString& folder) { OpenFolderTab(folder); });

    m_timerStartUp.setSingleShot(true);
    m_timerKeepAwake.setInterval(kKeepAwakeMs);
    connect(&m_timerScheduler, &QTimer::timeout, this, &CMarvosa_smsView::OnSchedulerTick);
    connect(&m_timerStartUp, &QTimer::timeout, this, [this] {
        m_timerStartUp.stop();
        Q_EMIT commandRequested(CommandId::Receive);
    });
    connect(&m_timerKeepAwake, &QTimer::timeout, this, [this] { m_session.Notify().DisplayOn(); });

    // The font goes first: LoadLayout measures the list's font to find the smallest widths of the
    // date and hour columns.
    ApplyFont();
    LoadLayout();
    SetStatus(QStringLiteral("standby"));
}

CMarvosa_smsView::~CMarvosa_smsView() = default;

// Call it once: each call adds another connection, and two would refresh the folder twice for one
// reload.
void CMarvosa_smsView::AttachStore() {
    // Every record may be another (loaded anew): the folder is shown again.
    connect(&m_session.Mirror(), &RecordMirror::reloaded, this, [this] { RefreshFolder(); });
}

// Gives each icon button the action of its command, from which it takes icon, text, tip, enabled
// state and what a click triggers. Until this has run, a click on the buttons does nothing. The
// result of Find is dereferenced, so every command in BuildButtons' table must resolve to an id
// that CommandTable knows.
void CMarvosa_smsView::UseActions(const std::function<QAction*(int)>& actionOf) {
    for (const auto& [button, command] : std::as_const(m_iconButtons)) {
        const CommandTable::Resolved resolved = CommandTable::Resolve(command);
        button->setDefaultAction(actionOf(resolved.id));
        // What it does, without the keys the tool tip adds.
        button->setAccessibleName(CommandTable::ToolTip(*CommandTable::Find(resolved.id), {}));
        // The tap sound is an addition to the action, which the click triggers anyway.
        if (resolved.tap) {
            connect(button, &QToolButton::clicked, this,
                    [this] { m_session.Notify().PlayTapSound(); });
        }
    }
    m_lstSms->SetCommandActions(actionOf);
}

// Makes the two framed groups and fills them from one table. To add a button, add a line with its
// object name, command and frame; its order in the table is its order within the frame.
void CMarvosa_smsView::BuildButtons() {
    m_buttonRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto frame = [this](const QString& name) {
        auto* box = new QFrame(m_buttonRow);
        box->setObjectName(name);
        box->setFrameShape(QFrame::StyledPanel);
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(3, 1, 3, 1);
        l->setSpacing(2);
        return box;
    };
    QFrame* sync = frame(QStringLiteral("m_grpSync"));
    QFrame* sms = frame(QStringLiteral("m_grpSms"));
    using namespace CommandId;
    // Their look, tip and enabled state are their command's action (UseActions).
    const struct {
        const char* name;
        int command;
        QFrame* group;
    } buttons[] = {
        {"m_bmpReceive", Receive, sync},     {"m_bmpSend", SendOutbox, sync},
        {"m_bmpSendRec", SendReceive, sync}, {"m_bmpPhone", Dialer, sms},
        {"m_bmpNew", NewMessage, sms},       {"m_bmpDel", Delete, sms},
        {"m_bmpReply", ReplyButton, sms},    {"m_bmpForward", ForwardButton, sms},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(m_buttonRow);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        b.group->layout()->addWidget(button);
        // The command is kept beside the button because the actions are not known yet; UseActions
        // walks this list.
        m_iconButtons.append({button, b.command});
    }
    row->addWidget(sync);
    row->addWidget(sms);
    row->addStretch(1);
}

// Makes the folder tabs and the conversations tab as one exclusive group, so checking one unchecks
// the one before. The view shows whatever the checked tab stands for, and CurrentFolder reads it
// back from the buttons; no separate variable holds the folder.
void CMarvosa_smsView::BuildTabs() {
    m_tabRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_tabRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);
    using namespace CommandId;
    // The loop stores each new button in the class member that the first field points to. The
    // untranslated text serves as folder id and in object names, so it must stay as it is even
    // when the shown wording changes.
    const struct {
        QToolButton** member;
        const char* name;
        const char* text;
        IconFactory::Icon icon;
        int deleteCommand;
    } tabs[] = {
        {&m_chkInbox, "m_chkInbox", QT_TR_NOOP("Inbox"), IconFactory::Icon::FolderInbox,
         DeleteAllInbox},
        {&m_chkOutbox, "m_chkOutbox", QT_TR_NOOP("Outbox"), IconFactory::Icon::FolderOutbox,
         DeleteAllOutbox},
        {&m_chkSent, "m_chkSent", QT_TR_NOOP("Sent"), IconFactory::Icon::FolderSent, DeleteAllSent},
        {&m_chkDrafts, "m_chkDrafts", QT_TR_NOOP("Drafts"), IconFactory::Icon::DocumentEdit,
         DeleteAllDrafts},
    };
    for (const auto& t : tabs) {
        auto* tab = new QToolButton(m_tabRow);
        // The folder's name is its id; the tab shows it in the window's language.
        const QString text = QString::fromLatin1(t.text);
        const QString shown = tr(t.text);
        tab->setObjectName(QString::fromLatin1(t.name));
        tab->setText(shown);
        tab->setAccessibleName(shown);
        tab->setToolTip(tr("%1 folder; right click to empty it").arg(shown));
        tab->setCheckable(true);
        tab->setAutoRaise(true);
        tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tab->setIcon(IconFactory::Themed(t.icon));
        tab->setIconSize(QSize(16, 16));
        tab->setContextMenuPolicy(Qt::CustomContextMenu);
        // The folder shown follows the checked tab however it got checked (a click, the
        // keyboard, an accessibility action); a click on the tab already checked shows it anew.
        connect(tab, &QToolButton::toggled, this, [this, text](bool on) {
            if (on) {
                ShowFolder(text);
            }
        });
        // UpdateTabCounts builds the label from this each time. Taking the current text instead
        // would pile the counts up, as in "Inbox (3) (4)".
        tab->setProperty("folderText", shown); // the tab's text without its count
        // By the time clicked arrives the tab is checked in either case, so the state is noted at
        // the press. Going from Inbox to Outbox notes false: the toggle shows Outbox and the click
        // adds nothing. Clicking Outbox again notes true, no toggle comes, and the click shows the
        // folder anew.
        connect(tab, &QToolButton::pressed, this,
                [this, tab] { m_tabCheckedAtPress = tab->isChecked(); });
        connect(tab, &QToolButton::clicked, this, [this, text] {
            if (m_tabCheckedAtPress) {
                ShowFolder(text);
            }
        });
        // The menu empties the folder of the tab it was opened on, which need not be the folder
        // shown. The command is copied into the handler because the table is gone once this method
        // returns.
        connect(tab, &QWidget::customContextMenuRequested, this,
                [this, tab, text, shown, command = t.deleteCommand](const QPoint&) {
                    QMenu menu(this);
                    menu.setObjectName(QStringLiteral("menuTab") + text);
                    QAction* a = menu.addAction(tr("Delete SMS in %1").arg(shown));
                    a->setObjectName(QStringLiteral("actDeleteSmsIn") + text);
                    connect(a, &QAction::triggered, this,
                            [this, command] { Q_EMIT commandRequested(command); });
                    menu.exec(tab->mapToGlobal(QPoint(0, tab->height())));
                });
        m_tabs->addButton(tab);
        row->addWidget(tab);
        *t.member = tab;
    }
    m_chkConversations = ConversationsPane::MakeTab(m_tabRow);
    connect(m_chkConversations, &QToolButton::toggled, this, &CMarvosa_smsView::ShowConversations);
    // Being in the same group, this tab is unchecked when a folder tab is checked, which brings
    // the list back through ShowConversations(false).
    m_tabs->addButton(m_chkConversations);
    row->addWidget(m_chkConversations);
    row->addStretch(1);
}

// Swaps the list and preview with the conversations pane. Leaving the pane only makes the splitter
// visible again; the folder tab that was checked instead fills the list through its own toggle.
void CMarvosa_smsView::ShowConversations(bool shown) {
    m_split->setVisible(!shown);
    m_conversations->setVisible(shown);
    if (shown) {
        // No folder is shown: the message commands have no selection to act on.
        m_model.Clear();
        m_edtPreview->clear();
        m_conversations->Activate();
    }
}

// Only creates the counters and the filter box; the constructor places them above the preview.
void CMarvosa_smsView::BuildCounterRow() {
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    m_lblNew = label(QStringLiteral("m_lblNew"), tr("New:"));
    m_lblIntJumPesanBaru = label(QStringLiteral("m_lblIntJumPesanBaru"), QStringLiteral("0"));
    // Value labels are read by their value; what they are is their description.
    m_lblIntJumPesanBaru->setAccessibleDescription(tr("New messages"));
    m_lblJumPesanTotal = label(QStringLiteral("m_lblJumPesanTotal"), tr("Total:"));
    m_lblIntJumPesanTotal = label(QStringLiteral("m_lblIntJumPesanTotal"), QStringLiteral("0"));
    m_lblIntJumPesanTotal->setAccessibleDescription(tr("Messages listed"));
    m_lblFilterDisplaySms = label(QStringLiteral("m_lblFilterDisplaySms"), tr("Show"));
    m_cbDisplaySms = new QComboBox(this);
    m_cbDisplaySms->setObjectName(QStringLiteral("m_cbDisplaySms"));
    m_cbDisplaySms->setAccessibleName(tr("Show"));
    // The position is what counts: ShowFolder takes index 1 as unread only, and SaveLayout stores
    // the index for LoadLayout. Changing the order would change the meaning of saved settings.
    m_cbDisplaySms->addItem(tr("All"));
    m_cbDisplaySms->addItem(tr("UnRead"));
    // A filter the user chose fills the folder as opening it does (top item selected, read);
    // chosen or not, the list has the focus again when the drop-down closes.
    connect(m_cbDisplaySms, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { ShowFolder(CurrentFolder()); });
    // The drop-down is a window of its own. eventFilter waits for it to hide, which also happens
    // when the user closes it without choosing.
    m_cbDisplaySms->view()->window()->installEventFilter(this);
}

void CMarvosa_smsView::BuildLogRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_btnViewLog = new QPushButton(tr("Log:"), this);
    m_btnViewLog->setObjectName(QStringLiteral("m_btnViewLog"));
    m_btnViewLog->setAccessibleName(tr("Log"));
    m_btnViewLog->setToolTip(tr("Show the connection log"));
    m_btnViewLog->setFlat(false);
    // Holds the button to the width of its text. ApplyFont measures it again, since another font
    // needs another width.
    m_btnViewLog->setMaximumWidth(m_btnViewLog->sizeHint().width());
    m_lblTulisanLog = new QLabel(this);
    m_lblTulisanLog->setObjectName(QStringLiteral("m_lblTulisanLog"));
    m_lblTulisanLog->setAccessibleDescription(tr("Status"));
    m_lblTulisanLog->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label's text has no say in the width of the row, so a long status line is cut off
    // instead of widening the window.
    m_lblTulisanLog->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressOperation"));
    m_progress->setAccessibleName(tr("Progress"));
    m_progress->setMaximumWidth(160);
    m_progress->setTextVisible(true);
    m_progress->hide();
    m_btnStop = new QPushButton(tr("Stop"), this);
    m_btnStop->setObjectName(QStringLiteral("btnStop"));
    m_btnStop->setAccessibleName(tr("Stop"));
    m_btnStop->setToolTip(tr("Stop talking to the phone at the next wait"));
    m_btnStop->hide();
    connect(m_btnStop, &QPushButton::clicked, this, &CMarvosa_smsView::stopRequested);
    connect(m_btnViewLog, &QPushButton::clicked, this,
            [this] { Q_EMIT commandRequested(CommandId::ViewLog); });
    row->addWidget(m_btnViewLog);
    row->addWidget(m_lblTulisanLog, 1);
    row->addWidget(m_progress);
    row->addWidget(m_btnStop);
    // The cast relies on the constructor having given the view a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Reads what SaveLayout wrote and applies it to the columns, sort order and filter. The split has
// to wait for resizeEvent, as the heights are not final during construction.
void CMarvosa_smsView::LoadLayout() {
    CSetting s(m_session.Paths());
    const ColumnWidths w = s.GetColumnWidths();
    QHeaderView* header = m_lstSms->horizontalHeader();
    // The date and hour columns always fit their two-digit fields (in bold, for unread
    // rows); the handheld's default sender width becomes a desktop one.
    QFont bold = m_lstSms->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int fit = fm.horizontalAdvance(QStringLiteral("00/00")) + 18;
    const ColumnWidths defaults;
    // A saved date width below the measured minimum is raised to it, so with a minimum of 58 a
    // saved 40 becomes 58 and a saved 80 stays.
    header->resizeSection(SmsListRules::ColDate, qMax(w.colTgl, fit));
    header->resizeSection(SmsListRules::ColHour, qMax(w.colJam, fit));
    // A width equal to the default counts as not chosen by the user and becomes sixteen times the
    // width of an M. Other widths are used as saved, but not below 20 pixels, so the column stays
    // visible.
    header->resizeSection(SmsListRules::ColParty, w.colPen == defaults.colPen
                                                      ? fm.horizontalAdvance(QLatin1Char('M')) * 16
                                                      : qMax(w.colPen, 20));
    header->resizeSection(SmsListRules::ColMessage, qMax(w.colIsi, 20));
    m_model.SetSortKey(s.GetSortListSms());
    m_lstSms->ShowSortArrow();
    // With the limit switched off the model gets -1 in place of a number of characters.
    m_model.SetTextLimit(s.GetIsLimitPreviewSms() ? s.GetNumLimitPreviewSms() : -1);
    const int filter = s.GetNoFilterShowSms();
    // A saved value other than 1 falls back to the first entry, All.
    m_cbDisplaySms->setCurrentIndex(filter == 1 ? 1 : 0);
    // Held until the view is visible and gets its size; resizeEvent uses it once.
    m_pendingBottom = s.GetBottom();
    ApplyBackground();
}

void CMarvosa_smsView::ApplyBackground() {
    const DataPaths& paths = m_session.Paths();
    setPalette(ThemeColour::ForView(paths));
    // Without this the view would not paint its palette's background colour itself.
    setAutoFillBackground(true);
    m_lstSms->setPalette(ThemeColour::ForBox(paths, QColor(0xF8, 0xF8, 0xF8)));
    m_edtPreview->setPalette(ThemeColour::ForBox(paths, Qt::white));
    m_conversations->ApplyBackground();
    update();
}

void CMarvosa_smsView::SetPreviewLimit(int characters) {
    m_model.SetTextLimit(characters);
    m_lstSms->viewport()->update();
}

// Puts the font from the settings on the list, preview, tabs, counters and log row, then adapts
// the sizes that depend on it. It can be called again whenever the font setting changes.
void CMarvosa_smsView::ApplyFont() {
    const QFont f = ListFont::FromSettings(m_session.Paths());
    const QList<QWidget*> controls = {m_lstSms,
                                      m_edtPreview,
                                      m_chkInbox,
                                      m_chkOutbox,
                                      m_chkSent,
                                      m_chkDrafts,
                                      m_chkConversations,
                                      m_lblNew,
                                      m_lblIntJumPesanBaru,
                                      m_lblJumPesanTotal,
                                      m_lblIntJumPesanTotal,
                                      m_lblFilterDisplaySms,
                                      m_cbDisplaySms,
                                      m_btnViewLog,
                                      m_lblTulisanLog};
    for (QWidget* w : controls) {
        w->setFont(f);
    }
    // Rows are as high as a line of text plus 6 pixels: a font 15 pixels high gives rows of 21.
    m_lstSms->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
    m_conversations->ApplyFont(f);
    m_btnViewLog->setMaximumWidth(m_btnViewLog->sizeHint().width());
}

// The list's lower edge measured from the top of the view, not of the splitter. With the list
// starting at 60 and 200 high this is 260. resizeEvent takes the same top off again when it
// restores the split.
int CMarvosa_smsView::SplitY() const {
    return m_lstSms->mapTo(this, QPoint(0, m_lstSms->height())).y();
}

// Applies the saved split once, at the first resize that comes while the view is visible. A
// negative m_pendingBottom means there is nothing to apply, so later resizes leave the split where
// the user put it.
void CMarvosa_smsView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_pendingBottom < 0 || !isVisible()) {
        return;
    }
    // The saved split is the list's lower edge; a high split on a short view falls back.
    int bottom = m_pendingBottom;
    // A saved edge of 300 is used as it is in a view 400 high, but becomes 180 in one 320 high.
    if (bottom > 230 && height() < 330) {
        bottom = 180;
    }
    m_pendingBottom = -1;
    const int top = m_lstSms->mapTo(this, QPoint(0, 0)).y();
    const int total = m_split->height();
    // The list gets at least 40 pixels and leaves 60 for the part below where there is room. With
    // bottom 300, top 60 and a splitter 400 high, the list gets 240 and the rest 160. The inner
    // qMax keeps the upper bound from falling below 40 in a very low splitter, as qBound needs its
    // bounds in order.
    const int listHeight = qBound(40, bottom - top, qMax(40, total - 60));
    m_split->setSizes({listHeight, qMax(40, total - listHeight)});
}

// An empty string means that no folder tab is checked, as when the conversations are shown.
QString CMarvosa_smsView::CurrentFolder() const {
    if (m_chkInbox->isChecked()) {
        return Folder::Inbox();
    }
    if (m_chkDrafts->isChecked()) {
        return Folder::Drafts();
    }
    if (m_chkSent->isChecked()) {
        return Folder::Sent();
    }
    if (m_chkOutbox->isChecked()) {
        return Folder::Outbox();
    }
    return QString();
}

// The choice of all or unread is offered for Inbox and Sent alone; in the other folders the label
// and the box are hidden.
void CMarvosa_smsView::UpdateFilterVisibility() {
    const QString folder = CurrentFolder();
    const bool shown = folder == Folder::Inbox() || folder == Folder::Sent();
    m_lblFilterDisplaySms->setVisible(shown);
    m_cbDisplaySms->setVisible(shown);
}

// Fills the list with a folder, narrowed by a search text in the given field. With userAsked the
// top message is selected and thereby read. Without it, as in a refresh, the earlier selection is
// restored by record id and nothing is marked read.
void CMarvosa_smsView::ShowFolder(const QString& folder, int field, const QString& text,
                                  bool userAsked) {
    if (m_chkConversations->isChecked()) {
        return; // no folder is shown, and the focus stays where it is
    }
    if (!m_session.HasStore()) {
        m_model.Clear();
        return;
    }
    // The selection has to be taken before Fill, which discards it. Ids are kept rather than row
    // numbers because the same message may sit in another row afterwards.
    const std::vector<RecordId> keep =
        userAsked ? std::vector<RecordId>() : m_lstSms->SelectedIds();
    const RecordId keepCurrent = userAsked ? 0 : m_lstSms->CurrentId();
    UpdateFilterVisibility();
    SmsListModel::Query q;
    q.folder = folder;
    q.unreadOnly = m_cbDisplaySms->currentIndex() == 1;
    q.field = field;
    q.search = text;
    // The delivery log is read for Sent alone. For another folder the log stays empty, and handing
    // that to the model removes the delivery states of the folder shown before.
    DeliveryLog log;
    if (Folder::Same(folder, Folder::Sent())) {
        log.Load(m_session.Paths().File(DeliveryLog::FileName()), nullptr);
    }
    m_model.SetDelivery(log.ByRecord());
    m_showingSelection = true; // the refill itself reads nothing
    // Keeps the reset handlers in the constructor from restoring a selection of their own during
    // this fill.
    m_filling = true;
    m_model.Fill(q);
    m_filling = false;
    m_edtPreview->clear();
    // Makes the header ask the model again for the heading of this column now that the folder may
    // be another.
    m_model.headerDataChanged(Qt::Horizontal, SmsListRules::ColParty, SmsListRules::ColParty);
    m_showingSelection = false;
    // With no row to select, the focus goes to the view itself, where keyReleaseEvent still sees
    // the mapped keys.
    if (m_model.ItemCount() == 0) {
        setFocus();
        return;
    }
    if (!userAsked) {
        KeepSelection(keep, keepCurrent);
        return;
    }
    // Opened by the user: the top visible item is selected and so read.
    const int top = qMax(0, m_lstSms->rowAt(0));
    m_lstSms->scrollToTop();
    // m_showingSelection is false again by now, so this selection runs through OnSelectionChanged
    // to ShowSelection, which fills the preview and marks the message read.
    m_lstSms->SelectRow(top);
    m_lstSms->setFocus();
}

// Fills the current folder anew without the user having asked. The empty text means that a search
// given to ShowFolder earlier is not carried over.
void CMarvosa_smsView::RefreshFolder() {
    ShowFolder(CurrentFolder(), 1, QString(), false);
}

// Both the list and the conversations get the filter, so it holds whichever of them is shown next.
void CMarvosa_smsView::SetFilter(const QString& text) {
    m_model.SetFilter(RowFilter(text));
    m_conversations->SetFilter(text);
}

// Nothing is read by it: the preview shows the one message still selected, or nothing.
void CMarvosa_smsView::KeepSelection(const std::vector<RecordId>& ids, RecordId current) {
    m_showingSelection = true;
    // Messages that are gone cannot be selected, so fewer may be kept than were asked for. If two
    // or more remain, neither branch below applies: OnSelectionChanged blanks the preview for
    // several rows before it looks at the flag.
    const int kept = ids.empty() ? 0 : m_lstSms->SelectIds(ids, current);
    m_showingSelection = false;
    if (kept == 0) {
        m_edtPreview->clear();
    } else if (kept == 1) {
        m_edtPreview->setPlainText(
            PreviewOf(m_model.Row(m_lstSms->SelectedRow()), CurrentFolder()));
    }
}

// Writes the unread count behind the names of Inbox and Sent. Three unread give "Inbox (3)", none
// gives plain "Inbox".
void CMarvosa_smsView::UpdateTabCounts() {
    const struct {
        QToolButton* tab;
        MirrorRow::Box box;
    } tabs[] = {{m_chkInbox, MirrorRow::Box::Inbox}, {m_chkSent, MirrorRow::Box::Sent}};
    for (const auto& t : tabs) {
        const QString text = t.tab->property("folderText").toString();
        const int unread = m_session.Mirror().UnreadIn(t.box);
        t.tab->setText(unread > 0 ? tr("%1 (%2)").arg(text).arg(unread) : text);
        t.tab->setAccessibleDescription(unread > 0 ? tr("%1 unread").arg(unread) : QString());
    }
}

// Shows a folder by name as if its tab had been clicked, also from the conversations. A name that
// is none of the four is ignored.
void CMarvosa_smsView::OpenFolderTab(const QString& folder) {
    QToolButton* tab = folder == Folder::Inbox()    ? m_chkInbox
                       : folder == Folder::Outbox() ? m_chkOutbox
                       : folder == Folder::Sent()   ? m_chkSent
                       : folder == Folder::Drafts() ? m_chkDrafts
                                                    : nullptr;
    if (!tab) {
        return;
    }
    tab->setFocus();
    // Checking a tab that is checked already sends no toggle, so the folder is shown directly in
    // that case.
    if (tab->isChecked()) {
        ShowFolder(folder);
    } else {
        tab->setChecked(true); // its toggle shows the folder
    }
}

// A retrieval gives a text a line: the label takes each at once and is painted a few times a
// second.
void CMarvosa_smsView::SetStatus(const QString& text) {
    // The text is captured by reference, so Change must run the function before it returns.
    m_statusPaints.Change(m_lblTulisanLog, [this, &text] { m_lblTulisanLog->setText(text); });
    // The tip carries the whole text, which the label may have to cut off.
    m_lblTulisanLog->setToolTip(text);
}

// Zero means that there is no single message to act on: nothing is selected, or several are.
RecordId CMarvosa_smsView::SelectedId() const {
    if (m_lstSms->SelectedCount() != 1) {
        return 0;
    }
    const int row = m_lstSms->SelectedRow();
    return row >= 0 && row < m_model.ItemCount() ? m_model.IdAt(row) : 0;
}

// Copies the one selected message into item. On false, item is left untouched, so the caller must
// check the result first.
bool CMarvosa_smsView::SelectedItem(CSMS& item) const {
    if (m_lstSms->SelectedCount() != 1) {
        return false;
    }
    const int row = m_lstSms->SelectedRow();
    if (row < 0 || row >= m_model.ItemCount()) {
        return false;
    }
    item = m_model.Item(row);
    return true;
}

// Several selected messages blank the preview and none of them is read. A single one is shown and
// read, unless m_showingSelection says that code is moving the selection. When nothing is selected
// the preview keeps its text, so the methods that empty the selection clear it themselves.
void CMarvosa_smsView::OnSelectionChanged() {
    if (m_lstSms->SelectedCount() >= 2) {
        m_edtPreview->setPlainText(QStringLiteral(" "));
        return;
    }
    if (!m_showingSelection) {
        ShowSelection();
    }
}

void CMarvosa_smsView::ShowSelection() {
    const int row = m_lstSms->SelectedRow();
    if (m_lstSms->SelectedCount() != 1 || row < 0 || row >= m_model.ItemCount()) {
        return;
    }
    const MirrorRow& item = m_model.Row(row);
    m_edtPreview->setPlainText(PreviewOf(item, CurrentFolder()));
    if (item.read) {
        return;
    }
    // Counted before MarkRead, because the row turns read at once and leaves the count. With one
    // unread message left this is true and the light goes off; with two it keeps blinking.
    const bool lastUnread = NewCount() == 1;
    m_session.MarkRead(item.id); // the row is read at once, the store maybe later
    if (lastUnread) {
        m_session.Notify().SetLedBlinkOnNewSms(false);
    }
}

// Makes the preview text, and for a sent message adds a line on its delivery. The log is loaded
// anew for each call, so the line reflects what the file holds at that moment.
QString CMarvosa_smsView::PreviewOf(const MirrorRow& row, const QString& folder) const {
    const QString text = SmsListRules::PreviewText(row, folder);
    if (row.box != MirrorRow::Box::Sent) {
        return text;
    }
    // The log is the send routine's and the retrieval's file, never the store: reading it
    // while the worker runs takes nothing from it.
    DeliveryLog log;
    log.Load(m_session.Paths().File(DeliveryLog::FileName()), nullptr);
    const QString line =
        DeliveryState::Of(row.Record(), log.parts).Describe(QTimeZone::systemTimeZone());
    // When there is nothing to tell about the delivery, no blank line is added either.
    return line.isEmpty() ? text : text + QLatin1Char('\n') + line;
}

int CMarvosa_smsView::NewCount() const {
    return m_model.UnreadCount();
}

int CMarvosa_smsView::TotalCount() const {
    return m_model.UnfilteredCount(); // the folder's, as New is; the filter says its own count
}

void CMarvosa_smsView::UpdateCounters() {
    m_lblIntJumPesanBaru->setText(QString::number(NewCount()));
    m_lblIntJumPesanTotal->setText(QString::number(TotalCount()));
}

// Deletes the selected message, after a question if the settings ask for one. More than one
// selected goes to DeleteSeveral, none does nothing.
void CMarvosa_smsView::DeleteSelected() {
    const int selected = m_lstSms->SelectedCount();
    if (selected > 1) {
        DeleteSeveral(selected);
        return;
    }
    if (selected != 1) {
        return;
    }
    CSetting s(m_session.Paths());
    if (s.GetIsConfirmDelSms() &&
        m_session.Ui().MessageBox(tr("do you want to delete this SMS ?"), tr("Confirmation"),
                                  MsgButtons::YesNo) != MsgAnswer::Yes) {
        return;
    }
    const int row = m_lstSms->SelectedRow();
    const RecordId id = m_model.IdAt(row);
    // While the row goes, the list may move its selection to a neighbour. The flag keeps that
    // neighbour from being marked read before it is known whether anything was deleted.
    m_showingSelection = true;
    const bool removed = m_session.Store().RemoveRecord(id);
    m_showingSelection = false;
    // The store no longer had the record, so the list was out of step with it. The refresh brings
    // them together, and no save is scheduled because nothing changed.
    if (!removed) {
        SetStatus(tr("This SMS is no longer in the store; nothing was deleted"));
        RefreshFolder();
        return;
    }
    AfterDeletion(row);
}

// The store removes them as one change, saved once.
void CMarvosa_smsView::DeleteSeveral(int count) {
    CSetting s(m_session.Paths());
    if (s.GetIsConfirmDelSms() &&
        m_session.Ui().MessageBox(tr("do you want to delete these %1 SMS ?").arg(count),
                                  tr("Confirmation"), MsgButtons::YesNo) != MsgAnswer::Yes) {
        return;
    }
    const std::vector<RecordId> ids = m_lstSms->SelectedIds();
    // The row numbers must be looked up before the removal, while the ids still have rows. The
    // first one is where the selection goes afterwards: with rows 4, 6 and 7 deleted, the message
    // from row 5 now stands in row 4.
    const std::vector<int> rows = m_model.RowsOf(ids);
    const int first = rows.empty() ? 0 : rows.front();
    m_showingSelection = true;
    const int removed = m_session.Store().RemoveRecords(ids);
    m_showingSelection = false;
    if (removed == 0) {
        SetStatus(tr("These SMS are no longer in the store; nothing was deleted"));
        RefreshFolder();
        return;
    }
    AfterDeletion(first);
}

// The row that took the deleted ones' place is shown (and so read), also when the list moved
// its selection there by itself while the rows went.
void CMarvosa_smsView::AfterDeletion(int row) {
    m_session.ScheduleSave(0);
    m_edtPreview->clear();
    const int n = m_model.ItemCount();
    if (n == 0) {
        setFocus();
        return;
    }
    m_lstSms->setFocus();
    m_showingSelection = true;
    // Row 4 of ten deleted selects the new row 4, which was row 5. If the last, row 9, was
    // deleted, nine rows remain and the selection goes to row 8.
    m_lstSms->SelectRow(row < n ? row : n - 1);
    m_showingSelection = false;
    // Called directly because selecting a row that is selected already sends no change. The flag
    // above prevents a second run when a change is sent.
    ShowSelection();
}

// Marks all selected messages read or unread. The unread count is taken after the change, so the
// light goes off once none is left in the folder shown; marking as unread does not switch it on.
void CMarvosa_smsView::MarkSelected(bool read) {
    m_session.SetRead(m_lstSms->SelectedIds(), read);
    if (read && NewCount() == 0) {
        m_session.Notify().SetLedBlinkOnNewSms(false);
    }
}

// What is copied from the preview is the text without the marks that isolate its fields, so
// that a number pasted elsewhere is only the number.
void CMarvosa_smsView::CopyPreview() {
    QString text = m_edtPreview->textCursor().selectedText();
    // With nothing selected the clipboard keeps what it had.
    if (text.isEmpty()) {
        return;
    }
    // Qt returns the line breaks of a selection as paragraph separators, which other programs may
    // not show as new lines.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.remove(QRegularExpression(QStringLiteral("[\u2066-\u2069]")));
    QApplication::clipboard()->setText(text);
}

// The step is the progress bar's; the status line keeps the texts the operation itself shows.
void CMarvosa_smsView::SetProgress(const QString& what, int done, int total) {
    // An empty text keeps the tip and description of the step before, so a caller can report
    // numbers alone.
    if (!what.isEmpty()) {
        m_progress->setToolTip(what);
        m_progress->setAccessibleDescription(what);
    }
    m_progress->show();
    m_statusPaints.Change(m_progress, [this, &what, done, total] {
        // With a known total the bar shows the share: 3 of 10 in a step called "Reading" gives
        // "Reading 3/10". The bar's value is held between 0 and the total.
        if (total > 0) {
            m_progress->setRange(0, total);
            m_progress->setValue(qBound(0, done, total));
            m_progress->setFormat(what.isEmpty()
                                      ? QStringLiteral("%1/%2").arg(done).arg(total)
                                      : QStringLiteral("%1 %2/%3").arg(what).arg(done).arg(total));
        } else {
            m_progress->setRange(0, 0); // busy, how far is not known
        }
    });
}

// Switches the view between working and idle: the Stop button and the progress bar are visible
// while busy. The two calls belong together, as the keep-awake timer runs until SetBusy(false).
void CMarvosa_smsView::SetBusy(bool busy) {
    // Long work keeps the display on (the screen saver is held off by the session).
    if (busy) {
        m_timerKeepAwake.start();
    } else {
        m_timerKeepAwake.stop();
    }
    m_btnStop->setVisible(busy);
    m_btnStop->setEnabled(busy);
    if (busy) {
        // An empty range makes the bar show movement without a measure, until SetProgress brings a
        // total.
        m_progress->setRange(0, 0);
        m_progress->show();
    } else {
        m_progress->hide();
        m_progress->reset();
        // SetProgress writes the step's text into the format, so the default is put back for the
        // next operation.
        m_progress->setFormat(QStringLiteral("%p%"));
        m_progress->setToolTip(QString());
        m_progress->setAccessibleDescription(QString());
    }
}

// Zero from ButtonForKey means the key is not a mapped one. Keys from the list and the view need
// the button mapper switched on in the settings; keys from the preview work without it.
void CMarvosa_smsView::OnKeyReleased(int key, bool fromPreview) {
    const int button = MappedFunctions::ButtonForKey(key);
    if (button == 0) {
        return;
    }
    CSetting s(m_session.Paths());
    if (fromPreview || s.GetIsAktifButMapper()) {
        RunMappedFunction(button);
    }
}

// Goes from button number to the function chosen for it in the settings, and from there to a
// command. The settings are read at each press, so a new choice works at once. A function without
// a command does nothing.
void CMarvosa_smsView::RunMappedFunction(int button) {
    CSetting s(m_session.Paths());
    const int function = button == 1   ? s.GetButton1()
                         : button == 2 ? s.GetButton2()
                         : button == 3 ? s.GetButton3()
                         : button == 4 ? s.GetButton4()
                                       : 0;
    const int command = MappedFunctions::CommandFor(function);
    if (command != 0) {
        Q_EMIT commandRequested(command);
    }
}

// Starts, restarts or stops the scheduled retrieval according to the settings, so call it after
// they change. Restarting counts the whole period from now.
void CMarvosa_smsView::ArmScheduler() {
    CSetting s(m_session.Paths());
    if (!s.GetIsScheduled()) {
        m_timerScheduler.stop();
        return;
    }
    // A period of nothing would fire without pause.
    const qint64 minutes = qMax<qint64>(kMinSchedulerMinutes,
                                        qint64(s.GetSchedulerHour()) * 60 + s.GetSchedulerMinute());
    // A setting of 0 hours 1 minute is raised to 3 minutes, 180000 ms; 2 hours 30 minutes gives
    // 9000000 ms. The sum is kept in 64 bits because QTimer takes an int, and a period beyond its
    // range, about 24 days, is cut to the largest value.
    m_timerScheduler.start(int(qMin<qint64>(minutes * 60000, std::numeric_limits<int>::max())));
}

void CMarvosa_smsView::OnSchedulerTick() {
    SetStatus(tr("preparing auto receive sms"));
    // The scheduled retrieval runs two seconds later, on the worker; a tick while an
    // operation runs is skipped.
    QTimer::singleShot(2000, this, [this] {
        Q_EMIT commandRequested(CommandId::ScheduledReceive);
        // Arming again reads the settings anew, so a changed period takes effect, and the next
        // period counts from here rather than from the tick two seconds ago.
        ArmScheduler();
    });
}

// Retrieves messages once, five seconds after the call, if the settings ask for it. The delay is
// m_timerStartUp's, whose handler sends the same command as the Receive button.
void CMarvosa_smsView::StartUpRetrieval() {
    CSetting s(m_session.Paths());
    if (s.GetIsGetSmsWhenActive()) {
        SetStatus(tr("preparing auto receive sms"));
        m_timerStartUp.start(kStartUpDelayMs);
    }
}

// Writes what LoadLayout reads. Widths and split are taken from the widgets themselves, so it must
// be called while the view still has the size the user gave it.
void CMarvosa_smsView::SaveLayout() {
    CSetting s(m_session.Paths());
    QHeaderView* header = m_lstSms->horizontalHeader();
    ColumnWidths w;
    w.colTgl = header->sectionSize(SmsListRules::ColDate);
    w.colJam = header->sectionSize(SmsListRules::ColHour);
    w.colPen = header->sectionSize(SmsListRules::ColParty);
    w.colIsi = header->sectionSize(SmsListRules::ColMessage);
    s.SetColumnWidths(w);
    s.SetNoFilterShowSms(m_cbDisplaySms->currentIndex());
    s.SetSortListSms(m_model.SortKey());
    s.SetBottom(SplitY());
}

// The mapped buttons work with the focus on the view itself too (an empty folder gives it the
// focus); key-ups that a child let through were seen there already.
void CMarvosa_smsView::keyReleaseEvent(QKeyEvent* e) {
    if (hasFocus()) {
        OnKeyReleased(e->key(), false);
    }
    QWidget::keyReleaseEvent(e);
}

// Sees the events of the filter's drop-down and of the preview before they do. Returning true ends
// an event here; whatever is not handled goes on to the base class.
bool CMarvosa_smsView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_cbDisplaySms->view()->window() && e->type() == QEvent::Hide) {
        // Put off to the next turn of the event loop, so that the focus is set after the drop-down
        // has finished closing.
        QTimer::singleShot(0, m_lstSms, [this] { m_lstSms->setFocus(); });
    }
    if (watched == m_edtPreview && e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        OnKeyReleased(key, true);
        if (MappedFunctions::ButtonForKey(key) != 0) {
            return true; // handled here; the view must not see it a second time
        }
    }
    if (watched == m_edtPreview && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
        // The preview's own copying would put the isolating marks on the clipboard, so its copy
        // key is taken over here.
        CopyPreview();
        return true;
    }
    // Delete in the preview deletes nothing: the key belongs to the list's message.
    if (watched == m_edtPreview && e->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        // Accepting this event tells Qt that the preview wants the key itself, so a Delete
        // shortcut of the window does not fire. The key then arrives as an ordinary press, which
        // changes nothing in a read-only text.
        e->accept();
        return true;
    }
    if (watched == m_edtPreview && e->type() == QEvent::ContextMenu) {
        // Replaces the text widget's standard menu, whose Copy would not go through CopyPreview.
        // exec returns when the menu closes, so the menu can live on the stack.
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("menuPreview"));
        QAction* copy = menu.addAction(tr("Copy"), this, [this] { CopyPreview(); });
        copy->setObjectName(QStringLiteral("actCopy"));
        QAction* all = menu.addAction(tr("Select All"), this, [this] {
            m_edtPreview->selectAll();
            m_edtPreview->ensureCursorVisible();
        });
        all->setObjectName(QStringLiteral("actSelectAll"));
        menu.exec(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
