// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/CDlgComposeSms.h"

#include "app/CMarvosa_smsDoc.h"
#include "app/TextTemplates.h"
#include "compose/CChoiceComboBox.h"
#include "desktop/DesktopSession.h"
#include "desktop/WindowUserInterface.h"
#include "link/mm/MmDeviceName.h"
#include "main/IconFactory.h"
#include "main/ListFont.h"
#include "main/ThemeColour.h"
#include "profile/ProfileContext.h"
#include "settings/CNotify.h"
#include "settings/CSetting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <limits>

namespace {

const char* const kSmileys[] = {":-D", ":-)", ":((", ";-)", ":-(", ":-O", ":p"};
// The last template item opens the editor; it is told by this mark, not by its text.
const int kEditMark = 1;

bool IsModifyMode(const QString& mode) {
    for (const char* word : {"Forward", "Reply", "ReCompose"}) {
        if (mode.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}

// Refuses a To text longer than the most the box takes, so that a paste or a typed key that
// would pass it is not applied at all (the line edit's own limit cuts it short silently).
class ToTextLimit : public QValidator {
public:
    ToTextLimit(std::function<void()> refused, QObject* parent)
        : QValidator(parent), m_refused(std::move(refused)) {}
    State validate(QString& input, int&) const override {
        if (input.size() <= CDlgComposeSms::kMaxToText) {
            return Acceptable;
        }
        m_refused();
        return Invalid;
    }

private:
    std::function<void()> m_refused;
};

ComposeRules::Options OptionsFrom(const CSetting& s) {
    ComposeRules::Options o;
    o.prefixOn = s.GetIsSmsPrefix() != 0;
    o.prefix = s.GetSmsPrefix();
    o.signature = s.GetSignature();
    o.cutQuote = s.GetIsCutQuotedSms() != 0;
    o.cutLength = s.GetNumCutQuotedSms();
    return o;
}

} // namespace

CDlgComposeSms::CDlgComposeSms(DesktopSession& session, const QString& mode, const CSMS* source,
                               bool quote, bool showSender, bool signature, QWidget* parent)
    : QDialog(parent), m_session(session), m_strMode(mode), m_hasSource(source != nullptr) {
    setObjectName(QStringLiteral("CDlgComposeSms"));
    setWindowTitle(tr("Sms"));
    if (source) {
        m_source = *source;
    }
    m_modemManagerSplit = MmDeviceName::IsModemManager(m_session.Profile().Device());
    BuildControls();
    ApplyTheme();
    FillHistory();
    Fill(quote, showSender, signature);
    FillTemplates();
    UpdateCounter();
    resize(560, 420);
    connect(&m_session, &DesktopSession::endingUnattended, this,
            &CDlgComposeSms::SaveForSessionEnd);
}

QToolButton* CDlgComposeSms::ToolButton(const QString& name, const QString& tip,
                                        IconFactory::Icon icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(IconFactory::Themed(icon));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    // The edit buttons act on the box that had the focus, so they never take it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void CDlgComposeSms::BuildControls() {
    auto* lblTo = new QLabel(tr("To :"), this);
    m_edtTo = new QLineEdit(this);
    m_edtTo->setObjectName(QStringLiteral("m_edtTo"));
    m_edtTo->setAccessibleName(tr("To"));
    m_edtTo->setPlaceholderText(tr("Name<number>; number"));
    // A picked address book goes in whole; past kMaxToText the box refuses and says so.
    m_edtTo->setMaxLength(std::numeric_limits<int>::max());
    m_edtTo->setValidator(new ToTextLimit([this] { m_lblStatus->setText(TooLongForTo()); }, this));
    lblTo->setBuddy(m_edtTo);
    m_cmbHistory = new CChoiceComboBox(this);
    m_cmbHistory->setObjectName(QStringLiteral("m_cmbHistory"));
    m_cmbHistory->setAccessibleName(tr("Recipient history"));
    m_cmbHistory->setToolTip(tr("Recipient history"));
    m_cmbHistory->setFixedWidth(m_cmbHistory->sizeHint().height() + 6);
    m_cmbHistory->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cmbHistory->view()->setMinimumWidth(320);
    m_btnContact = ToolButton(QStringLiteral("m_btnContact"), tr("Choose contacts"),
                              IconFactory::Icon::AddressBook);

    m_btnCut = ToolButton(QStringLiteral("m_btnCut"), tr("Cut"), IconFactory::Icon::EditCut);
    m_btnCopy = ToolButton(QStringLiteral("m_btnCopy"), tr("Copy"), IconFactory::Icon::EditCopy);
    m_btnPaste =
        ToolButton(QStringLiteral("m_btnPaste"), tr("Paste"), IconFactory::Icon::EditPaste);
    m_btnDrafts = ToolButton(QStringLiteral("m_btnDrafts"), tr("Save to Drafts"),
                             IconFactory::Icon::DocumentSave);
    m_btnOutbox = ToolButton(QStringLiteral("m_btnOutbox"), tr("Save to Outbox"),
                             IconFactory::Icon::MailQueue);
    m_btnSmiley =
        ToolButton(QStringLiteral("m_btnSmiley"), tr("Smileys"), IconFactory::Icon::FaceSmile);
    m_btnSend = ToolButton(QStringLiteral("m_btnSend"), tr("Send now (Ctrl+Return)"),
                           IconFactory::Icon::MailSend);
    // The text first: setting it would put its mnemonic in the place of the shortcut.
    m_btnSend->setText(tr("Send"));
    m_btnSend->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_btnSend->setAccessibleName(tr("Send"));
    m_btnSend->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The buttons that do not edit a box are reached by Tab as any control is.
    for (QToolButton* b : {m_btnContact, m_btnDrafts, m_btnOutbox, m_btnSmiley, m_btnSend}) {
        b->setFocusPolicy(Qt::TabFocus);
    }
    m_btnStop = new QPushButton(tr("Stop"), this);
    m_btnStop->setObjectName(QStringLiteral("m_btnStop"));
    m_btnStop->setToolTip(tr("Stop sending before the next part"));
    m_btnStop->setAutoDefault(false);
    m_btnStop->hide();
    m_cmbTemplate = new CChoiceComboBox(this);
    m_cmbTemplate->setObjectName(QStringLiteral("m_cmbTemplate"));
    m_cmbTemplate->setAccessibleName(tr("Templates"));
    m_cmbTemplate->setMinimumContentsLength(14);
    m_cmbTemplate->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    m_pnlSmiley = new QFrame(this);
    m_pnlSmiley->setObjectName(QStringLiteral("m_pnlSmiley"));
    m_pnlSmiley->setFrameShape(QFrame::StyledPanel);
    // Laid over the message box rather than in the layout, so opening it moves nothing.
    m_pnlSmiley->setAutoFillBackground(true);
    auto* grid = new QGridLayout(m_pnlSmiley);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QToolButton(m_pnlSmiley);
        const QString text = QString::fromLatin1(kSmileys[i]);
        b->setObjectName(QStringLiteral("btnSmiley%1").arg(i));
        b->setText(text);
        b->setToolTip(tr("Insert %1").arg(text));
        b->setAccessibleName(tr("Insert %1").arg(text));
        b->installEventFilter(this);
        b->setFixedSize(34, 28);
        grid->addWidget(b, i / 3, i % 3);
        connect(b, &QToolButton::clicked, this, [this, text] {
            ToggleSmileyPanel();
            InsertAtSelection(text);
        });
    }
    m_pnlSmiley->hide();

    m_edtMessage = new QPlainTextEdit(this);
    m_edtMessage->setObjectName(QStringLiteral("m_edtMessage"));
    m_edtMessage->setAccessibleName(tr("Message"));
    m_edtMessage->setTabChangesFocus(true);

    auto* lblChars = new QLabel(tr("Chars:"), this);
    m_lblCounter = new QLabel(QStringLiteral("000"), this);
    m_lblCounter->setObjectName(QStringLiteral("m_strCounter"));
    // Value labels are read by their value; what they are is their description.
    m_lblCounter->setAccessibleDescription(tr("Characters and parts"));
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("m_lblStatus"));
    m_lblStatus->setAccessibleDescription(tr("Send status"));
    m_chkFlash = new QCheckBox(tr("Flash SMS"), this);
    m_chkFlash->setObjectName(QStringLiteral("m_chkFlash"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("buttons"));

    auto* toRow = new QHBoxLayout;
    toRow->setSpacing(2);
    toRow->addWidget(lblTo);
    toRow->addWidget(m_edtTo, 1);
    toRow->addWidget(m_cmbHistory);
    toRow->addWidget(m_btnContact);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(1);
    for (QToolButton* b :
         {m_btnCut, m_btnCopy, m_btnPaste, m_btnDrafts, m_btnOutbox, m_btnSmiley, m_btnSend}) {
        tools->addWidget(b);
    }
    tools->addSpacing(6);
    tools->addWidget(m_cmbTemplate, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblChars);
    bottom->addWidget(m_lblCounter);
    bottom->addSpacing(12);
    bottom->addWidget(m_lblStatus, 1);
    bottom->addWidget(m_chkFlash);
    bottom->addWidget(m_btnStop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toRow);
    layout->addLayout(tools);
    m_edtLastSms = new QPlainTextEdit(this);
    m_edtLastSms->setObjectName(QStringLiteral("m_edtLastSms"));
    m_edtLastSms->setAccessibleName(tr("Message replied to"));
    m_edtLastSms->setReadOnly(true);
    m_edtLastSms->setMaximumHeight(90);
    m_edtLastSms->hide();
    layout->addWidget(m_edtLastSms);
    layout->addWidget(m_edtMessage, 1);
    layout->addLayout(bottom);
    layout->addWidget(buttons);

    for (QWidget* w : {static_cast<QWidget*>(m_edtTo), static_cast<QWidget*>(m_edtMessage),
                       static_cast<QWidget*>(m_edtLastSms)}) {
        w->installEventFilter(this);
    }
    connect(m_edtMessage, &QPlainTextEdit::textChanged, this, &CDlgComposeSms::UpdateCounter);
    connect(m_cmbHistory, &CChoiceComboBox::chosen, this,
            [this](int index) { m_edtTo->setText(m_cmbHistory->itemText(index)); });
    connect(m_cmbTemplate, &CChoiceComboBox::chosen, this, &CDlgComposeSms::OnTemplateChosen);
    connect(m_cmbTemplate, &CChoiceComboBox::dismissed, this, [this] { m_edtMessage->setFocus(); });
    connect(m_btnContact, &QToolButton::clicked, this, &CDlgComposeSms::OnPickContact);
    connect(m_btnCut, &QToolButton::clicked, this, [this] {
        EditCommand([](QLineEdit* e) { e->cut(); }, [](QPlainTextEdit* e) { e->cut(); });
    });
    connect(m_btnCopy, &QToolButton::clicked, this, [this] {
        EditCommand([](QLineEdit* e) { e->copy(); }, [](QPlainTextEdit* e) { e->copy(); });
    });
    connect(m_btnPaste, &QToolButton::clicked, this, [this] {
        EditCommand([](QLineEdit* e) { e->paste(); }, [](QPlainTextEdit* e) { e->paste(); });
    });
    connect(m_btnSmiley, &QToolButton::clicked, this, &CDlgComposeSms::ToggleSmileyPanel);
    connect(m_btnDrafts, &QToolButton::clicked, this,
            [this] { SaveToFolder(Folder::Drafts(), SavedToDrafts); });
    connect(m_btnOutbox, &QToolButton::clicked, this,
            [this] { SaveToFolder(Folder::Outbox(), SavedToOutbox); });
    connect(m_btnSend, &QToolButton::clicked, this, &CDlgComposeSms::OnSend);
    connect(m_btnStop, &QPushButton::clicked, this, &CDlgComposeSms::OnStop);
    // Ctrl+Return is the Send button's own shortcut; the keypad's Enter does the same.
    auto* enter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    connect(enter, &QShortcut::activated, this, &CDlgComposeSms::OnSend);
    // Tab goes from the To box to the message box; the history opens from its arrow.
    QWidget::setTabOrder(m_edtTo, m_edtMessage);
    QWidget::setTabOrder(m_edtMessage, m_chkFlash);
    QWidget::setTabOrder(m_chkFlash, m_btnSend);
    QWidget::setTabOrder(m_btnSend, m_btnStop);
    QWidget::setTabOrder(m_btnStop, m_cmbHistory);
    QWidget::setTabOrder(m_cmbHistory, m_cmbTemplate);
    QWidget::setTabOrder(m_cmbTemplate, buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgComposeSms::accept);
    m_btnContact->setEnabled(false); // until a picker is given
}

void CDlgComposeSms::ApplyTheme() {
    const DataPaths& paths = m_session.Paths();
    setFont(ListFont::FromSettings(paths));
    setPalette(ThemeColour::ForDialog(paths));
    setAutoFillBackground(true);
    // The two boxes the user types in keep the desktop's colours, scroll bars and all.
    for (QWidget* box : {static_cast<QWidget*>(m_edtTo), static_cast<QWidget*>(m_edtMessage)}) {
        QPalette own = QApplication::palette(box);
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto r = QPalette::ColorRole(role);
                if (r != QPalette::NoRole) {
                    own.setBrush(group, r, own.brush(group, r));
                }
            }
        }
        box->setPalette(own);
    }
    m_edtLastSms->setPalette(ThemeColour::ForBox(paths, ThemeColour::Background(paths)));
}

void CDlgComposeSms::ToggleSmileyPanel() {
    m_session.Notify().PlayTapSound();
    const bool show = !m_pnlSmiley->isVisible();
    if (show) {
        PlaceSmileyPanel();
    }
    m_pnlSmiley->setVisible(show);
    // Opened from the keyboard: the keys go on in the panel.
    if (show && m_btnSmiley->hasFocus()) {
        m_pnlSmiley->findChild<QToolButton*>()->setFocus(Qt::TabFocusReason);
    }
}

void CDlgComposeSms::PlaceSmileyPanel() {
    // Directly below the toolbar row, at its left end.
    const int below = qMax(m_btnCut->geometry().bottom(), m_cmbTemplate->geometry().bottom());
    m_pnlSmiley->adjustSize();
    m_pnlSmiley->move(m_btnCut->x(), below + 2);
    m_pnlSmiley->raise();
}

void CDlgComposeSms::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_pnlSmiley->isVisible()) {
        PlaceSmileyPanel();
    }
}

void CDlgComposeSms::SetContactPicker(ContactPicker picker) {
    m_picker = std::move(picker);
    m_btnContact->setEnabled(bool(m_picker));
}

void CDlgComposeSms::Fill(bool quote, bool showSender, bool signature) {
    const CSetting settings(m_session.Paths());
    ComposeRules::Request request{m_strMode, m_hasSource ? &m_source : nullptr, quote, showSender,
                                  signature};
    const ComposeRules::Filling f = ComposeRules::Fill(request, OptionsFrom(settings));
    m_edtTo->setText(f.to);
    m_edtMessage->setPlainText(f.text);
    m_chkFlash->setChecked(f.flash);
    if (f.lastMessage) {
        m_edtLastSms->setPlainText(f.lastText);
        m_edtLastSms->show();
    }
    if (f.caret >= 0) {
        QTextCursor cursor = m_edtMessage->textCursor();
        cursor.setPosition(qMin(f.caret, int(f.text.size())));
        m_edtMessage->setTextCursor(cursor);
        m_edtMessage->ensureCursorVisible();
    }
    QWidget* focus = f.focusText ? static_cast<QWidget*>(m_edtMessage) : m_edtTo;
    focus->setFocus();
    setFocusProxy(focus);
}

void CDlgComposeSms::FillHistory() {
    m_cmbHistory->clear();
    const CSetting settings(m_session.Paths());
    QStringList shown;
    for (int i = 0; i < CSetting::kHistorySlots; ++i) {
        const QString entry = settings.GetHistory(i);
        if (entry.isEmpty() ||
            std::any_of(shown.cbegin(), shown.cend(), [&entry](const QString& s) {
                return s.startsWith(entry, Qt::CaseInsensitive);
            })) {
            continue;
        }
        shown.append(entry);
    }
    shown.sort(Qt::CaseInsensitive);
    m_cmbHistory->addItems(shown);
    m_cmbHistory->setCurrentIndex(-1);
}

void CDlgComposeSms::FillTemplates() {
    const QString path = m_session.Paths().MyTextPath();
    m_cmbTemplate->clear();
    m_cmbTemplate->addItem(tr("Text"));
    m_cmbTemplate->addItems(
        CTextTemplates::LoadForDisplay(CTextTemplates::MyTextKind(), path, &m_session.Ui()));
    m_cmbTemplate->addItem(tr("Edit..."), kEditMark);
    m_cmbTemplate->setCurrentIndex(0);
}

void CDlgComposeSms::UpdateCounter() {
    m_lblCounter->setText(
        ComposeRules::CounterText(m_edtMessage->toPlainText(), m_modemManagerSplit));
}

void CDlgComposeSms::InsertAtSelection(const QString& text) {
    // The box keeps its caret and selection while another control has the focus, so they are
    // where the user left them, even when the focus never moved (the smiley buttons take none).
    QTextCursor cursor = m_edtMessage->textCursor();
    cursor.insertText(text);
    m_edtMessage->setTextCursor(cursor);
    m_edtMessage->ensureCursorVisible();
    m_edtMessage->setFocus();
}

void CDlgComposeSms::OnTemplateChosen(int index) {
    const QString item = m_cmbTemplate->itemText(index);
    if (index > 0 && m_cmbTemplate->itemData(index).toInt() == kEditMark &&
        index == m_cmbTemplate->count() - 1) {
        if (m_templateEditor) {
            m_templateEditor(this);
        }
        FillTemplates();
    } else if (index > 0) {
        InsertAtSelection(item);
    }
    m_cmbTemplate->setCurrentIndex(0);
    m_edtMessage->setFocus();
}

QString CDlgComposeSms::TooLongForTo() {
    return tr("The To box takes at most %1 characters.").arg(QLocale::c().toString(kMaxToText));
}

void CDlgComposeSms::OnPickContact() {
    m_session.Notify().PlayTapSound();
    QString result;
    if (m_picker && m_picker(this, result) && !result.trimmed().isEmpty()) {
        result = result.trimmed();
        if (result.size() > kMaxToText) {
            m_session.Ui().MessageBox(
                tr("The %1 characters of the contacts chosen do not fit: %2 The To "
                   "box is left as it was; choose fewer contacts.")
                    .arg(QLocale::c().toString(result.size()), TooLongForTo()),
                tr("Warning"), MsgButtons::Ok, MsgIcon::Warning);
        } else {
            m_edtTo->setText(result);
        }
    }
    m_edtMessage->setFocus();
    m_strFocusBox = QStringLiteral("edit");
}

bool CDlgComposeSms::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edtTo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return ends the recipients, as Tab does, rather than closing the dialog.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            m_edtMessage->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_edtTo) {
            m_strFocusBox = QStringLiteral("tujuan");
        } else if (watched == m_edtMessage) {
            m_strFocusBox = QStringLiteral("edit");
        } else if (watched == m_edtLastSms) {
            m_strFocusBox = QStringLiteral("pesan terakhir");
        }
    }
    // Escape in the smiley panel closes the panel, not the dialog.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_pnlSmiley->isVisible() &&
        watched->parent() == m_pnlSmiley) {
        ToggleSmileyPanel();
        m_edtMessage->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgComposeSms::EditCommand(void (*line)(QLineEdit*), void (*box)(QPlainTextEdit*)) {
    if (m_strFocusBox == QLatin1String("tujuan")) {
        line(m_edtTo);
    } else if (m_strFocusBox == QLatin1String("edit")) {
        box(m_edtMessage);
    } else if (m_strFocusBox == QLatin1String("pesan terakhir")) {
        box(m_edtLastSms);
    } else {
        return;
    }
    m_session.Notify().PlayTapSound();
}

void CDlgComposeSms::SaveToFolder(const QString& folder, int result) {
    if (m_bSending) {
        return;
    }
    m_session.Notify().PlayTapSound();
    if (!m_session.HasStore() || !m_session.StoreFree()) {
        m_lblStatus->setText(tr("Busy: the message can be saved when the running "
                                "operation has ended"));
        return;
    }
    const QDateTime now = m_session.GetClock().Now();
    const ComposeRules::Split to =
        ComposeRules::SplitRecipients(m_edtTo->text(), m_session.Profile().ContactNames());
    CSMS r;
    r.m_strDay = now.toString(QStringLiteral("dd"));
    r.m_strMonth = now.toString(QStringLiteral("MM"));
    r.m_strYear = now.toString(QStringLiteral("yy"));
    r.m_strHour = now.toString(QStringLiteral("HH"));
    r.m_strMinute = now.toString(QStringLiteral("mm"));
    r.m_strSecond = now.toString(QStringLiteral("ss"));
    r.m_strText = m_edtMessage->toPlainText();
    r.m_strToNumber = to.numbers;
    r.m_strToName = to.names;
    r.m_strFolder = folder;
    r.m_bRead = 1;
    r.m_bFlash = m_chkFlash->isChecked() ? 1 : 0;
    r.SetKey();
    CMarvosa_smsDoc& store = m_session.Store();
    // A modified message replaces exactly the record it was opened on; one that was removed
    // meanwhile is kept as a new record rather than lost.
    const bool modify = m_hasSource && IsModifyMode(m_strMode) && m_source.m_nId != 0 &&
                        store.Record(m_source.m_nId).has_value();
    if (modify) {
        store.ReplaceRecord(m_source.m_nId, r);
    } else {
        store.AddRecord(r);
    }
    m_session.ScheduleSave(0);
    m_bEnding = true;
    QDialog::done(result);
}

void CDlgComposeSms::AskToSave() {
    if (m_bSending) {
        m_lblStatus->setText(tr("Sending: the dialog closes when the send has ended"));
        return;
    }
    if (m_edtMessage->toPlainText().isEmpty() && m_edtTo->text().isEmpty()) {
        QDialog::done(QDialog::Accepted);
        return;
    }
    const MsgAnswer answer =
        m_session.Ui().MessageBox(tr("Save Sms to 'Drafts' folder ?"), tr("Confirmation"),
                                  MsgButtons::YesNoCancel, MsgIcon::Warning);
    if (answer == MsgAnswer::Yes) {
        SaveToFolder(Folder::Drafts(), SavedToDrafts);
    } else if (answer == MsgAnswer::No) {
        QDialog::done(QDialog::Accepted);
    }
}

void CDlgComposeSms::SaveForSessionEnd() {
    if (m_bSending || m_bEnding || !isVisible()) {
        return;
    }
    if (m_edtMessage->toPlainText().isEmpty() && m_edtTo->text().isEmpty()) {
        QDialog::done(QDialog::Accepted);
        return;
    }
    SaveToFolder(Folder::Drafts(), SavedToDrafts);
}

void CDlgComposeSms::accept() {
    AskToSave();
}

void CDlgComposeSms::reject() {
    AskToSave();
}
