// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgLogin.h"

#include "settings/LoginWaitFile.h"

#include "services/Clock.h"
#include "services/UserInterface.h"
#include "settings/CSetting.h"
#include "settings/PasswordDigest.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Asks for the password and ends with accept() on a match or reject() on Quit. Keyboard and keypad
// both feed the text of one edit, which OnLogin checks against the stored password. A wrong one is
// recorded in m_delay and in the wait file, and m_waitTimer then calls UpdateLoginButton until the
// wait is over. The constructor takes the wait of an earlier run back through RestoreWait. Within
// a run the wait is measured on the monotonic clock, while the file holds UTC time.
constexpr int kWaitPollMs = 100;
}

CDlgLogin::CDlgLogin(const DataPaths& paths, UserInterface& ui, Clock& clock, bool mask,
                     QWidget* parent)
    : QDialog(parent), m_paths(paths), m_ui(ui), m_clock(clock) {
    setObjectName(QStringLiteral("CDlgLogin"));
    setWindowTitle(tr("Login Marvosa SMS"));
    auto* title = new QLabel(tr("Marvosa SMS"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(tr("Password"), this);
    m_edtPassword = new QLineEdit(this);
    m_edtPassword->setObjectName(QStringLiteral("edtPassword"));
    m_edtPassword->setAccessibleName(tr("Password"));
    m_edtPassword->setMaxLength(kMaxLength);
    m_edtPassword->setEchoMode(mask ? QLineEdit::Password : QLineEdit::Normal);
    label->setBuddy(m_edtPassword);
    // setText emits textChanged again from inside this handler, but with at most kMaxLength
    // characters, so the second call changes nothing.
    connect(m_edtPassword, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() > kMaxLength) {
            m_edtPassword->setText(text.left(kMaxLength));
        }
    });
    // Return does not pass through the button, so its enabled state has to be tested here.
    connect(m_edtPassword, &QLineEdit::returnPressed, this, [this] {
        if (m_btnLogin->isEnabled()) {
            OnLogin();
        }
    });

    auto* keys = new QGridLayout;
    const char* const digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Three keys to a row: "5" has i = 4 and goes to row 1, column 1.
    for (int i = 0; i < 9; ++i) {
        const QString d = QLatin1String(digits[i]);
        keys->addWidget(MakeKey(d, QStringLiteral("btnKey") + d), i / 3, i % 3);
    }
    keys->addWidget(MakeKey(QStringLiteral("*"), QStringLiteral("btnKeyStar")), 3, 0);
    keys->addWidget(MakeKey(QStringLiteral("0"), QStringLiteral("btnKey0")), 3, 1);
    QPushButton* back = MakeKey(QStringLiteral("<"), QStringLiteral("btnKeyBack"));
    back->setAccessibleName(tr("Delete last character"));
    back->setToolTip(tr("Delete last character"));
    keys->addWidget(back, 3, 2);

    m_btnLogin = new QPushButton(tr("Login"), this);
    m_btnLogin->setObjectName(QStringLiteral("btnLogin"));
    // As an auto-default button it could also be clicked by Return in the edit, and OnLogin would
    // run twice.
    m_btnLogin->setAutoDefault(false);
    m_btnQuit = new QPushButton(tr("Quit"), this);
    m_btnQuit->setObjectName(QStringLiteral("btnQuit"));
    m_btnQuit->setAutoDefault(false);
    connect(m_btnLogin, &QPushButton::clicked, this, &CDlgLogin::OnLogin);
    connect(m_btnQuit, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnLogin);
    buttons->addWidget(m_btnQuit);
    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addWidget(label);
    column->addWidget(m_edtPassword);
    column->addLayout(keys);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    m_waitTimer.setInterval(kWaitPollMs);
    connect(&m_waitTimer, &QTimer::timeout, this, &CDlgLogin::UpdateLoginButton);
    // Comes after the button and the timer are set up, as it changes the one and may start the
    // other.
    RestoreWait();
    m_edtPassword->setFocus();
}

// Wrong passwords of an earlier run still count: quitting and starting again buys no guess.
void CDlgLogin::RestoreWait() {
    const LoginWaitFile::State state = LoginWaitFile(m_paths).Read();
    if (state.failures <= 0)
        return;
    // Monotonic time means nothing in another run, so the wait left is worked out in UTC and then
    // added to this run's monotonic time: 5000 ms left at 200 gives 5200.
    const qint64 remaining = LoginWaitFile::RemainingMs(state, m_clock.Now().toUTC());
    m_delay.Restore(state.failures, m_clock.MonotonicMs() + remaining);
    UpdateLoginButton();
    if (remaining > 0)
        m_waitTimer.start();
}

QPushButton* CDlgLogin::MakeKey(const QString& text, const QString& name) {
    auto* key = new QPushButton(text, this);
    key->setObjectName(name);
    key->setAccessibleName(text);
    key->setAutoDefault(false);
    key->setFocusPolicy(Qt::NoFocus); // the typed text stays in the edit
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::DemiBold);
    font.setPointSize(18);
    key->setFont(font);
    key->setMinimumSize(64, 52);
    if (text == QLatin1String("<")) {
        connect(key, &QPushButton::clicked, this, &CDlgLogin::BackSpace);
    } else {
        // The lambda holds its own copy of the text, as the reference is gone by the time of a
        // click.
        connect(key, &QPushButton::clicked, this, [this, text] { AddKey(text); });
    }
    return key;
}

void CDlgLogin::AddKey(const QString& text) {
    // Set as a whole text (not inserted), so that the length rule of the edit applies.
    m_edtPassword->setText((m_edtPassword->text() + text).left(kMaxLength));
}

// Takes away the last character wherever the cursor stands; an empty edit stays as it is.
void CDlgLogin::BackSpace() {
    QString text = m_edtPassword->text();
    if (!text.isEmpty()) {
        text.chop(1);
        m_edtPassword->setText(text);
    }
}

void CDlgLogin::OnLogin() {
    // The button is refreshed by a timer and may lag behind the clock, so the delay itself
    // decides.
    if (!m_delay.Ready(m_clock.MonotonicMs())) {
        return;
    }
    CSetting settings(m_paths);
    const QString typed = m_edtPassword->text();
    const PasswordDigest::Match match = PasswordDigest::Check(typed, settings.GetPassword());
    // The typed text is right here, so a digest newly made from it can replace the stored value.
    if (match == PasswordDigest::Match::RightUpgrade) {
        settings.SetPassword(PasswordDigest::Make(typed));
    }
    if (match == PasswordDigest::Match::RightOldForm) {
        // The old rule also admits passwords that are not the owner's: storing the typed one
        // could lock the owner out.
        m_ui.MessageBox(tr("The password is stored in an old, weak form that checks "
                           "only the first half of its characters. Set it again on "
                           "the Password page of Tools > Settings to store it safely."),
                        tr("Warning"), MsgButtons::Ok, MsgIcon::Warning);
    }
    // All three kinds of match end here; clearing the file lets the next run start without a wait.
    if (match != PasswordDigest::Match::Wrong) {
        LoginWaitFile(m_paths).Clear();
        accept();
        return;
    }
    // The failure is recorded first, because both the file and the button take their values from
    // m_delay. The file is written before the message is shown, so quitting at that point does not
    // lose the count.
    m_delay.RecordFailure(m_clock.MonotonicMs());
    LoginWaitFile(m_paths).Write({m_delay.Failures(), m_clock.Now().toUTC()});
    UpdateLoginButton();
    // If no wait applies, the first tick finds the delay ready and stops the timer again.
    m_waitTimer.start();
    m_ui.MessageBox(tr("wrong password , please try again"), tr("Info"), MsgButtons::Ok,
                    MsgIcon::Information);
    // With the wrong text selected, the next character typed on the keyboard replaces it.
    m_edtPassword->selectAll();
    m_edtPassword->setFocus();
}

void CDlgLogin::UpdateLoginButton() {
    const bool ready = m_delay.Ready(m_clock.MonotonicMs());
    m_btnLogin->setEnabled(ready);
    const qint64 remaining = m_delay.RemainingMs(m_clock.MonotonicMs());
    // Rounds up to whole seconds, so the last part of a second still shows as 1: 1 ms gives 1,
    // 1000 gives 1 and 1001 gives 2.
    m_btnLogin->setText(ready ? tr("Login") : tr("Login (%1)").arg((remaining + 999) / 1000));
    if (ready) {
        m_waitTimer.stop();
    }
}
