// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "settings/LoginDelay.h"

#include <QDialog>
#include <QTimer>

class Clock;
class QLineEdit;
class QPushButton;
class UserInterface;

// The password asked at start while the lock is on: a large keypad, Login and Quit. A wrong
// password makes the next Login wait longer (LoginDelay on the given clock), also in the next
// run of the program (LoginWaitFile). A value in the handheld's form is kept as it is; a login
// by it says, once, that the password should be set again.
class CDlgLogin : public QDialog {
    Q_OBJECT
public:
    CDlgLogin(const DataPaths& paths, UserInterface& ui, Clock& clock, bool mask,
              QWidget* parent = nullptr);

    QLineEdit* PasswordEdit() const { return m_edtPassword; }
    QPushButton* LoginButton() const { return m_btnLogin; }
    static constexpr int kMaxLength = 10;

private:
    void AddKey(const QString& text);
    void BackSpace();
    void OnLogin();
    void UpdateLoginButton();
    void RestoreWait();
    QPushButton* MakeKey(const QString& text, const QString& name);

    DataPaths m_paths;
    UserInterface& m_ui;
    Clock& m_clock;
    LoginDelay m_delay;
    QTimer m_waitTimer;
    QLineEdit* m_edtPassword = nullptr;
    QPushButton* m_btnLogin = nullptr;
    QPushButton* m_btnQuit = nullptr;
};
