// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreMenuCommands.h"

#include "CMarvosa_smsDoc.h"
#include "services/UserInterface.h"

#include <QCoreApplication>

namespace {
// The window shows the questions translated; the command line, with no translation, in English.
QString Tr(const char* text) {
    return QCoreApplication::translate("StoreMenuCommands", text);
}

QString FolderQuestion(const QString& folder) {
    if (folder == Folder::Sent()) // this one has no "folder" in it
        return Tr(QT_TRANSLATE_NOOP("StoreMenuCommands",
                                    "All SMS in Sent will be erased, do you want to continue ?"));
    // The folder as its tab names it.
    static const char* const kShown[] = {QT_TRANSLATE_NOOP("StoreMenuCommands", "Inbox"),
                                         QT_TRANSLATE_NOOP("StoreMenuCommands", "Outbox"),
                                         QT_TRANSLATE_NOOP("StoreMenuCommands", "Drafts")};
    QString shown = folder;
    for (const char* name : kShown) {
        if (folder == QLatin1String(name))
            shown = Tr(name);
    }
    return Tr(QT_TRANSLATE_NOOP("StoreMenuCommands",
                                "All SMS in %1 folder will be erased, do you want to continue ?"))
        .arg(shown);
}
} // namespace

// Returns the list's own spelling rather than the caller's, so the question and the removal both
// use the stored name.
QString StoreMenuCommands::FolderName(const QString& text) {
    for (const QString& f : {Folder::Inbox(), Folder::Outbox(), Folder::Sent(), Folder::Drafts()}) {
        if (f.compare(text, Qt::CaseInsensitive) == 0)
            return f;
    }
    return QString();
}

bool StoreMenuCommands::Confirm(const QString& question) {
    return m_ui.MessageBox(question, Tr(QT_TRANSLATE_NOOP("StoreMenuCommands", "Confirmation")),
                           MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

int StoreMenuCommands::DeleteFolder(const QString& text) {
    const QString folder = FolderName(text);
    // The order matters: an unknown folder ends here without a question being asked.
    if (folder.isEmpty() || !Confirm(FolderQuestion(folder)))
        return -1;
    const int removed = m_doc.RemoveFolder(folder);
    m_ui.ShowFolder(folder);
    return removed;
}

bool StoreMenuCommands::ResetAll() {
    if (!Confirm(Tr(QT_TRANSLATE_NOOP(
            "StoreMenuCommands",
            "This command will erase ALL YOUR SMS, are you sure you want to do this ?"))) ||
        !Confirm(
            Tr(QT_TRANSLATE_NOOP("StoreMenuCommands", "Do you really want to delete all sms ?"))))
        return false;
    m_ui.SetWaitCursor(true);
    m_doc.RemoveAllRecords();
    m_ui.RefreshFolder();
    m_ui.SetWaitCursor(false);
    return true;
}
