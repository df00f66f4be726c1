// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserInterface.h"

#include <cstdio>

// The command line's UserInterface: message boxes go to stderr as "caption: text"; questions
// are answered by --yes or --no, and without either they are answered No so that a script
// never changes data it did not ask for.
class CliUserInterface : public UserInterface {
public:
    enum class Answering { Refuse, Yes, No };

    explicit CliUserInterface(Answering answering = Answering::Refuse, bool verbose = false,
                              FILE* out = stderr)
        : m_answering(answering), m_verbose(verbose), m_out(out) {}

    MsgAnswer MessageBox(const QString& text, const QString& caption,
                         MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None) override;
    void SetStatus(const QString& text) override;
    void SetWaitCursor(bool) override {}

    // The last text shown with an Error or Warning icon, or caption "Error"/"ERROR".
    QString LastError() const { return m_lastError; }

private:
    Answering m_answering;
    bool m_verbose;
    FILE* m_out;
    QString m_lastError;
};
