// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CSMS.h"
#include "compose/ComposeRules.h"
#include "main/IconFactory.h"

#include <QDialog>
#include <functional>

class CChoiceComboBox;
class DesktopSession;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// Writes a new message, a reply, a forward, a re-composition or a modified draft, and ends by
// saving it to Drafts or the Outbox or by sending it through the send routine on the worker.
class CDlgComposeSms : public QDialog {
    Q_OBJECT
public:
    enum Result { SavedToDrafts = 123, SentNow = 124, SavedToOutbox = 125 };
    // The most characters the To box takes (1 MiB of text): a whole address book fits.
    static constexpr int kMaxToText = 1 << 20;
    // The contact picker: true with the To text when it ended with OK.
    using ContactPicker = std::function<bool(QWidget* parent, QString& toText)>;
    // The MyText editor of "Edit..."; the template list is read again after it.
    using TemplateEditor = std::function<void(QWidget* parent)>;

    // source: the record worked on (a copy; its m_nId names the stored one), null for a new one.
    CDlgComposeSms(DesktopSession& session, const QString& mode, const CSMS* source, bool quote,
                   bool showSender, bool signature, QWidget* parent = nullptr);

    void SetContactPicker(ContactPicker picker);
    void SetTemplateEditor(TemplateEditor editor) { m_templateEditor = std::move(editor); }
    bool IsSending() const { return m_bSending; }
    QString Mode() const { return m_strMode; }
    QString FocusBox() const { return m_strFocusBox; }

    // OK, Escape and the close button ask whether to keep the text in Drafts.
    void accept() override;
    void reject() override;
    // The program ends with nobody to ask: the text is kept in Drafts, as the question's Yes
    // keeps it; an empty dialog closes. A send still running files what went itself.
    void SaveForSessionEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ApplyTheme();
    void ToggleSmileyPanel();
    void PlaceSmileyPanel();
    QToolButton* ToolButton(const QString& name, const QString& tip, IconFactory::Icon icon);
    void Fill(bool quote, bool showSender, bool signature);
    void FillHistory();
    void FillTemplates();
    void UpdateCounter();
    void InsertAtSelection(const QString& text);
    void OnTemplateChosen(int index);
    void OnPickContact();
    void EditCommand(void (*line)(QLineEdit*), void (*box)(QPlainTextEdit*));
    void SaveToFolder(const QString& folder, int result);
    void AskToSave();
    void OnSend();
    void OnStop();
    static QString TooLongForTo();
    void SendEnded(bool ok, bool kept, const CSMS& keptRecord);
    void SetSending(bool sending);

    DesktopSession& m_session;
    QString m_strMode;
    CSMS m_source;
    bool m_hasSource = false;
    QString m_strFocusBox;
    bool m_bSending = false;
    bool m_bEnding = false;
    bool m_modemManagerSplit = false; // an mm: device: ModemManager cuts the parts
    ContactPicker m_picker;
    TemplateEditor m_templateEditor;

    QLineEdit* m_edtTo = nullptr;
    CChoiceComboBox* m_cmbHistory = nullptr;
    QToolButton* m_btnContact = nullptr;
    QPlainTextEdit* m_edtMessage = nullptr;
    QPlainTextEdit* m_edtLastSms = nullptr;
    QToolButton* m_btnCut = nullptr;
    QToolButton* m_btnCopy = nullptr;
    QToolButton* m_btnPaste = nullptr;
    QToolButton* m_btnDrafts = nullptr;
    QToolButton* m_btnOutbox = nullptr;
    QToolButton* m_btnSmiley = nullptr;
    QToolButton* m_btnSend = nullptr;
    QPushButton* m_btnStop = nullptr;
    CChoiceComboBox* m_cmbTemplate = nullptr;
    QFrame* m_pnlSmiley = nullptr;
    QLabel* m_lblCounter = nullptr;
    QLabel* m_lblStatus = nullptr;
    QCheckBox* m_chkFlash = nullptr;
};
