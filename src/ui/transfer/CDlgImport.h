// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class DesktopSession;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Imports a message file of one of the three formats; the import runs on the worker and
// tells its progress line by line.
class CDlgImport : public QDialog {
    Q_OBJECT
public:
    // Chooses a file with a pattern ("*.txt"); empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& pattern)>;

    explicit CDlgImport(DesktopSession& session, QWidget* parent = nullptr);
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    bool IsImporting() const { return m_bImporting; }
    // The file pattern of the chosen format.
    QString Pattern() const;

    void accept() override;
    void reject() override;

private:
    void OnBrowse();
    int Format() const;

    DesktopSession& m_session;
    FileChooser m_chooser;
    QRadioButton* m_rdoOwn = nullptr;
    QRadioButton* m_rdoSimple = nullptr;
    QRadioButton* m_rdoMPhone = nullptr;
    QLineEdit* m_edtPath = nullptr;
    QLabel* m_lblProgress = nullptr;
    QPushButton* m_btnOk = nullptr;
    bool m_bImporting = false;
};
