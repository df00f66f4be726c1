// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingUserInterface.h"

namespace {
// A plain OK box has only one answer whatever the script says.
MsgAnswer FitAnswer(MsgButtons buttons, MsgAnswer wanted) {
    // The default answer Yes, or a scripted one, is mapped to a button the box really has: Yes
    // becomes Ok on an OkCancel box and Retry on a RetryCancel box, while No becomes Cancel on
    // both.
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return wanted == MsgAnswer::Cancel || wanted == MsgAnswer::No ? MsgAnswer::Cancel
                                                                      : MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return wanted == MsgAnswer::No || wanted == MsgAnswer::Cancel ? MsgAnswer::No
                                                                      : MsgAnswer::Yes;
    case MsgButtons::YesNoCancel:
        return wanted == MsgAnswer::Ok ? MsgAnswer::Yes : wanted;
    case MsgButtons::RetryCancel:
        return wanted == MsgAnswer::Cancel || wanted == MsgAnswer::No ? MsgAnswer::Cancel
                                                                      : MsgAnswer::Retry;
    }
    return wanted;
}
} // namespace

MsgAnswer RecordingUserInterface::MessageBox(const QString& text, const QString& caption,
                                             MsgButtons buttons, MsgIcon icon) {
    MsgAnswer wanted = defaultAnswer;
    // An Ok box takes nothing from the queue, so a script lists answers for questions only. With
    // No queued, an Ok box followed by a YesNo box yields Ok, then No.
    if (buttons != MsgButtons::Ok && !m_queued.empty()) {
        wanted = m_queued.front();
        m_queued.pop_front();
    }
    const MsgAnswer answer = FitAnswer(buttons, wanted);
    // The box keeps the fitted answer, the one the caller got, not the scripted one.
    boxes.append(Box{text, caption, buttons, icon, answer});
    return answer;
}

void RecordingUserInterface::QueueAnswers(std::initializer_list<MsgAnswer> answers) {
    for (MsgAnswer a : answers)
        m_queued.push_back(a);
}

QStringList RecordingUserInterface::BoxTexts() const {
    QStringList texts;
    for (const Box& b : boxes)
        texts.append(b.text);
    return texts;
}

bool RecordingUserInterface::SawBox(const QString& text, const QString& caption) const {
    for (const Box& b : boxes) {
        // The text must match in full. A null caption matches every box, while an empty but
        // non-null one matches only boxes without a caption.
        if (b.text == text && (caption.isNull() || b.caption == caption))
            return true;
    }
    return false;
}
