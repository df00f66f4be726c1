// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"

#include <QDialog>
#include <functional>

class Notifier;
class QCheckBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// The Sound dialog: the sound switches and the three sound files, each with a browse and a
// play button. OK writes everything; Cancel writes nothing.
class CDlgSound : public QDialog {
    Q_OBJECT
public:
    // Asks for a WAV file starting at a path; "" when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& start)>;

    CDlgSound(const DataPaths& paths, Notifier& notifier, QWidget* parent = nullptr,
              FileChooser chooser = {});

    void accept() override;

private:
    QCheckBox* Check(const QString& text, const QString& name, int value);
    void AddFileRow(QVBoxLayout* column, QCheckBox* check, QLineEdit* edit,
                    const QString& browseName, const QString& playName);

    DataPaths m_paths;
    Notifier& m_notifier;
    FileChooser m_chooser;
    QCheckBox* m_chkSoundOn = nullptr;
    QCheckBox* m_chkTapIcon = nullptr;
    QCheckBox* m_chkReceive = nullptr;
    QCheckBox* m_chkSent = nullptr;
    QCheckBox* m_chkNewMsg = nullptr;
    QLineEdit* m_edtReceive = nullptr;
    QLineEdit* m_edtSent = nullptr;
    QLineEdit* m_edtNewMsg = nullptr;
};
