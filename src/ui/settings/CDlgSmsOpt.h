// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/DataPaths.h"
#include "settings/CCePropertySheet.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The SMS options page of the message and template options sheet: signature, prefix, quoting,
// the delete question and the sender on forwarding. Nothing is written while the sheet is
// open; its nine values are written when it closes.
class CDlgSmsOpt : public CPropertyPage {
    Q_OBJECT
public:
    explicit CDlgSmsOpt(const DataPaths& paths, QWidget* parent = nullptr);

    void Load() override;
    void Apply() override;

private:
    QCheckBox* Check(const QString& text, const QString& name, int value);

    DataPaths m_paths;
    QPlainTextEdit* m_edtSignature = nullptr;
    QCheckBox* m_chkPrefix = nullptr;
    QLineEdit* m_edtPrefix = nullptr;
    QCheckBox* m_chkSavePrefix = nullptr;
    QCheckBox* m_chkQuote = nullptr;
    QCheckBox* m_chkCut = nullptr;
    QLineEdit* m_edtCut = nullptr;
    QCheckBox* m_chkConfirmDelete = nullptr;
    QCheckBox* m_chkSenderOnForward = nullptr;
};
