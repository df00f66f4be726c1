// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class DesktopSession;
class QLineEdit;

// Exports the whole store into one of our own text files, in a folder the user chooses (the
// home folder at first).
class CDlgExport : public QDialog {
    Q_OBJECT
public:
    // Chooses a folder, starting at the given one; empty when cancelled.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;

    explicit CDlgExport(DesktopSession& session, QWidget* parent = nullptr);
    void SetFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }
    QString Location() const;

private:
    void OnBrowse();
    void OnExport();
    // Whether an export may go to path: yes when nothing is there, else the user's answer.
    bool MayReplace(const QString& path);

    DesktopSession& m_session;
    FolderChooser m_chooser;
    QLineEdit* m_edtName = nullptr;
    QLineEdit* m_edtType = nullptr;
    QLineEdit* m_edtLocation = nullptr;
};
