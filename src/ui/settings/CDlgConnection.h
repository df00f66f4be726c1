// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/PhoneWorker.h"
#include "link/mm/MmModem.h"
#include "settings/CCePropertySheet.h"
#include "settings/PortChoices.h"

#include <functional>
#include <memory>

class DesktopSession;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The connection page: the port to the phone, Test Connection, the service-centre number read
// from and written to the phone, the time-out and two retrieval/sending options. The phone work
// runs on the session's worker, so a silent phone never holds up the window. Connection changes
// only when the user picks another port or a test succeeds.
class CDlgConnection : public CPropertyPage {
    Q_OBJECT
public:
    using PortLister = std::function<QList<PortChoices::Port>()>;

    // ports: the devices there now (tests give their own); null for the system's.
    explicit CDlgConnection(DesktopSession& session, PortLister ports = {},
                            QWidget* parent = nullptr);
    ~CDlgConnection() override;

    static QList<PortChoices::Port> SystemPorts();

    void Load() override;
    // Writes timeout, isHapus, isSaveToSent, and Connection when another port was chosen.
    void Apply() override;

    // The device the combo stands for now.
    QString ChosenDevice() const;
    // The modems ModemManager holds, once listed (on a thread of its own, after Load).
    const QVector<MmModem>& Modems() const { return m_modems; }

private:
    void OnTest();
    void OnReadSmsc();
    void OnWriteSmsc();
    void OnHelp();
    void SetPhoneButtonsEnabled(bool on);
    bool RunOnWorker(const QString& name, PhoneWorker::Work work, std::function<void(bool)> done);
    QString LinkDevice() const;
    // ModemManager's modems go beside the serial ports: listed off the interface thread, as
    // a call to ModemManager can wait for its time-out.
    void ListModems();
    void ShowModems(const QVector<MmModem>& modems);
    // Says so when the chosen serial port is one that ModemManager holds for a modem.
    void UpdateHeldNote();

    DesktopSession& m_session;
    PortLister m_ports;
    std::unique_ptr<PortChoices> m_choices;
    QString m_storedConnection;
    QComboBox* m_cbPort = nullptr;
    QLineEdit* m_strSMSC = nullptr;
    QLineEdit* m_strTimeoutSec = nullptr;
    QCheckBox* m_chkDelete = nullptr;
    QCheckBox* m_chkSaveToSent = nullptr;
    QList<QPushButton*> m_phoneButtons;
    QLabel* m_lblHeld = nullptr;
    QPushButton* m_btnUseModemManager = nullptr;
    QVector<MmModem> m_modems;
    QString m_heldBy;       // the mm: entry of the modem that holds the chosen port
    bool m_running = false; // a command of this page is on the worker
};
