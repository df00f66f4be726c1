// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extras/DialerRules.h"

#include <QDialog>
#include <QImage>
#include <functional>

class DesktopSession;
class DialerContactPanel;
class DialerPad;

// The dialer: a keypad drawn by a skin picture. Taps build the number; Dial sends the phone
// ATD<number>; on the worker and leaves the call to the phone.
class CDlgDialer : public QDialog {
    Q_OBJECT
public:
    // Edits the number in a dialog: true with the new text when the user pressed OK.
    using NumberEditor = std::function<bool(QWidget* parent, QString& text)>;
    using TonePlayer = std::function<void(const QString& wavPath)>;

    // autoDial: dial by itself one second after opening.
    CDlgDialer(DesktopSession& session, const QString& number, bool autoDial,
               QWidget* parent = nullptr);
    ~CDlgDialer() override;

    void SetNumberEditor(NumberEditor editor) { m_editor = std::move(editor); }
    void SetTonePlayer(TonePlayer player) { m_tone = std::move(player); }

    // A finger lifted at this point of the skin.
    void Tap(const QPoint& at);
    // What a tap on that area, or its key, does.
    void Press(const DialerRules::Hit& hit);
    QString Number() const { return m_strNumber; }
    // Loads the skin of the path; a picture that cannot be decoded is told and none is kept.
    void LoadSkin(const QString& path);
    QString SkinPath() const { return m_strSkinPath; }
    DialerPad* Pad() const { return m_pad; }
    DialerContactPanel* ContactPanel() const { return m_contacts; }
    bool ContactListShown() const { return m_bShowContacts; }

    // Menu commands.
    void RefreshContacts();
    void ChooseBackground();

Q_SIGNALS:
    // A dial ended on the worker (ok: the phone took the command).
    void dialFinished(bool ok);

private:
    void SetNumber(const QString& number);
    void Dial();
    void Edit();
    void LoadContacts();
    void ShowContacts(bool show);

    DesktopSession& m_session;
    QString m_strNumber;
    QString m_strSkinPath;
    bool m_bShowContacts = false;
    bool m_bDialing = false;
    DialerPad* m_pad = nullptr;
    DialerContactPanel* m_contacts = nullptr;
    NumberEditor m_editor;
    TonePlayer m_tone;
};
