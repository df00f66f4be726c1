// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserInterface.h"

#include <QList>
#include <QStringList>
#include <deque>

// A UserInterface for tests: records every message box and status text and answers questions
// from a script (then from a default).
class RecordingUserInterface : public UserInterface {
public:
    struct Box {
        QString text;
        QString caption;
        MsgButtons buttons;
        MsgIcon icon;
        MsgAnswer answer;
    };

    MsgAnswer MessageBox(const QString& text, const QString& caption,
                         MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None) override;
    void SetStatus(const QString& text) override { statuses.append(text); }
    void SetWaitCursor(bool on) override { waitCursorCalls.append(on); }
    void RefreshFolder() override { ++refreshCount; }
    void ShowFolder(const QString& folder) override { shownFolders.append(folder); }

    // Answers used by the next questions, in order; afterwards defaultAnswer.
    void QueueAnswers(std::initializer_list<MsgAnswer> answers);
    QStringList BoxTexts() const;
    bool SawBox(const QString& text, const QString& caption = QString()) const;

    QList<Box> boxes;
    QStringList statuses;
    QList<bool> waitCursorCalls;
    QStringList shownFolders;
    int refreshCount = 0;
    MsgAnswer defaultAnswer = MsgAnswer::Yes;

private:
    std::deque<MsgAnswer> m_queued;
};
