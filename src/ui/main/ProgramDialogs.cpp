#include "main/ProgramDialogs.h"

#include "main/CDlgSearchSms.h"
#include "main/CDlgSmsLog.h"

#include <QMessageBox>

namespace {
// Dialogs of features still being built say so instead of doing nothing silently.
void NotYet(QWidget* parent, const QString& what) {
    QMessageBox::information(parent, QStringLiteral("Info"),
                             what + QStringLiteral(" is not part of this version yet."));
}
} // namespace

void ProgramDialogs::Compose(QWidget* parent, const ComposeRequest&) {
    NotYet(parent, QStringLiteral("Writing messages"));
}

void ProgramDialogs::Dialer(QWidget* parent, const QString&, bool) {
    NotYet(parent, QStringLiteral("The dialer"));
}

bool ProgramDialogs::AddToContact(QWidget* parent, const QString&) {
    NotYet(parent, QStringLiteral("Add to Contact"));
    return false;
}

bool ProgramDialogs::QuickReply(QWidget* parent, QString&) {
    NotYet(parent, QStringLiteral("Quick Reply"));
    return false;
}

bool ProgramDialogs::Search(QWidget* parent, int& field, QString& text) {
    CDlgSearchSms dialog(parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    field = dialog.Field();
    text = dialog.Text();
    return true;
}

void ProgramDialogs::SmsLog(QWidget* parent, const QString& logPath) {
    CDlgSmsLog dialog(logPath, parent);
    dialog.exec();
}
