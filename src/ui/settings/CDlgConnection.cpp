// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CDlgConnection.h"

#include "desktop/DesktopSession.h"
#include "desktop/PhoneWorker.h"
#include "desktop/WindowUserInterface.h"
#include "link/devices/DeviceNames.h"
#include "link/mm/MmClient.h"
#include "link/mm/MmDeviceName.h"
#include "link/operations/PhoneOperations.h"
#include "main/ListFont.h"
#include "profile/ProfileContext.h"
#include "settings/CSetting.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace {
// Builds the page for the phone link and the service centre number and runs its phone commands.
// Load() puts the settings into widgets, then has ModemManager's modems looked up on a separate
// thread; the answer adds combo entries and drives the note about a port in conflict. Test, read
// and write go through RunOnWorker(), which hands work to the session's worker and brings the
// result back to the page. Apply() writes the options when the sheet closes, comparing the chosen
// port with m_storedConnection, the connection last known to be stored.
constexpr int kMaxTimeoutSec = 3600;

QString Help() {
    return CDlgConnection::tr(
        "Pastikan bahwa anda sudah terhubung dengan handphone TEST) and use the international "
        "prefix.\n\n'Read SMSC' : read the Service Centre number from handphone.\n\n'Write SMSC' : "
        "write the Service Centre number to handphone from the box in the left. ");
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default otherwise, and Enter in one of the page's edit
    // fields could then click one and start phone work.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// A caller can pass its own source of ports; an empty function falls back to the system's ports.
CDlgConnection::CDlgConnection(DesktopSession& session, PortLister ports, QWidget* parent)
    : CPropertyPage(tr("Settings"), parent), m_session(session),
      m_ports(ports ? std::move(ports) : PortLister(&CDlgConnection::SystemPorts)) {
    setObjectName(QStringLiteral("CDlgConnection"));
}

// A command of this page still running when the sheet closes has nobody left to tell: it is
// stopped at its next wait.
CDlgConnection::~CDlgConnection() {
    // m_running covers only work this page started, so closing the sheet leaves another operation
    // on the shared worker alone.
    if (m_running) {
        m_session.Worker().RequestStop();
    }
}

// The device list decides which ports appear; the serial port information only adds a description,
// matched by system location. A port without a match stays in the list with an empty description.
QList<PortChoices::Port> CDlgConnection::SystemPorts() {
    QList<PortChoices::Port> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QString& device : DeviceNames::AvailablePorts()) {
        QString description;
        for (const QSerialPortInfo& info : infos) {
            if (info.systemLocation() == device) {
                description = info.description();
                // The maker is added unless it is the whole description already: "USB Serial" by
                // "Maker" becomes "USB Serial Maker". Trimming drops the leading blank when there
                // was no description.
                if (!info.manufacturer().isEmpty() && description != info.manufacturer()) {
                    description = (description + QLatin1Char(' ') + info.manufacturer()).trimmed();
                }
            }
        }
        ports.append({device, description});
    }
    return ports;
}

void CDlgConnection::Load() {
    CSetting s(m_session.Paths());
    m_storedConnection = s.GetConnection();
    m_choices = std::make_unique<PortChoices>(m_ports(), m_storedConnection);

    auto* connection = new QGroupBox(tr("Connection"), this);
    m_cbPort = new QComboBox(connection);
    m_cbPort->setObjectName(QStringLiteral("m_cbPort"));
    m_cbPort->setAccessibleName(tr("Port"));
    m_cbPort->setToolTip(tr("The port to the phone; a network phone is typed as "
                            "tcp:HOST:PORT"));
    m_cbPort->setEditable(true);
    // A typed device stays text in the edit field; Enter does not turn it into an entry without
    // device data, which ChosenDevice() would then find.
    m_cbPort->setInsertPolicy(QComboBox::NoInsert);
    // The box keeps a width of about 24 characters, so a long port description does not widen the
    // whole page.
    m_cbPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbPort->setMinimumContentsLength(24);
    for (const PortChoices::Entry& entry : m_choices->Entries()) {
        m_cbPort->addItem(entry.display, entry.device);
    }
    m_cbPort->setCurrentIndex(m_choices->StoredIndex());
    // The drop-down is as wide as its longest entry (port descriptions can be long).
    int widest = 0;
    for (int i = 0; i < m_cbPort->count(); ++i) {
        widest = qMax(widest, m_cbPort->fontMetrics().horizontalAdvance(m_cbPort->itemText(i)));
    }
    m_cbPort->view()->setMinimumWidth(
        widest + m_cbPort->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
        m_cbPort->fontMetrics().horizontalAdvance(QLatin1Char('0')) + 16);
    auto* test = Button(connection, tr("Test Connection"), QStringLiteral("btnTestConnection"));
    m_lblHeld = new QLabel(connection);
    m_lblHeld->setObjectName(QStringLiteral("lblHeldByModemManager"));
    m_lblHeld->setWordWrap(true);
    m_lblHeld->hide();
    m_btnUseModemManager =
        Button(connection, tr("Use ModemManager"), QStringLiteral("btnUseModemManager"));
    m_btnUseModemManager->setToolTip(tr("Reach this modem through ModemManager instead of its "
                                        "serial port"));
    m_btnUseModemManager->hide();
    auto* connectionColumn = new QVBoxLayout(connection);
    auto* portRow = new QHBoxLayout;
    connectionColumn->addLayout(portRow);
    auto* heldRow = new QHBoxLayout;
    heldRow->addWidget(m_lblHeld, 1);
    heldRow->addWidget(m_btnUseModemManager);
    connectionColumn->addLayout(heldRow);
    portRow->addWidget(m_cbPort, 1);
    portRow->addWidget(test);
    // The caption is drawn with the list font; what the box holds keeps the page's.
    QFont pageFont = font();
    pageFont.setResolveMask(QFont::AllPropertiesResolved); // set, not inherited from the box
    connection->setFont(ListFont::FromSettings(m_session.Paths()));
    m_cbPort->setFont(pageFont);
    test->setFont(pageFont);

    auto* centre = new QGroupBox(tr("Service Centre"), this);
    m_strSMSC = new QLineEdit(centre);
    m_strSMSC->setObjectName(QStringLiteral("m_strSMSC"));
    m_strSMSC->setAccessibleName(tr("Service centre number"));
    auto* read = Button(centre, tr("Read SMSC"), QStringLiteral("btnReadSmsc"));
    auto* write = Button(centre, tr("Write SMSC"), QStringLiteral("btnWriteSmsc"));
    auto* help = Button(centre, QStringLiteral("?"), QStringLiteral("btnHelp"));
    help->setAccessibleName(tr("Help"));
    help->setToolTip(tr("What Read SMSC and Write SMSC do"));
    help->setFixedWidth(help->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 24);
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->addWidget(m_strSMSC, 1);
    centreRow->addWidget(read);
    centreRow->addWidget(write);
    centreRow->addWidget(help);

    auto* other = new QGroupBox(tr("Other"), this);
    // The setting holds milliseconds as text, the field whole seconds: "30000" shows as 30. A
    // value under 1000 shows as 0, which Apply() does not write back.
    m_strTimeoutSec = new QLineEdit(QString::number(s.GetTimeout().toInt() / 1000), other);
    m_strTimeoutSec->setObjectName(QStringLiteral("m_strTimeoutSec"));
    m_strTimeoutSec->setAccessibleName(tr("Timeout in seconds"));
    // The validator restrains typing but lets an empty field stand, so Apply() parses the text
    // again.
    m_strTimeoutSec->setValidator(new QIntValidator(1, kMaxTimeoutSec, m_strTimeoutSec));
    m_strTimeoutSec->setMaximumWidth(
        m_strTimeoutSec->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    m_chkDelete = new QCheckBox(tr("Delete SMS after retrieved"), other);
    m_chkDelete->setObjectName(QStringLiteral("chkDeleteAfterRetrieved"));
    m_chkDelete->setChecked(s.GetIsHapus() == 1);
    m_chkSaveToSent = new QCheckBox(tr("Copy SMS to 'Sent' folder."), other);
    m_chkSaveToSent->setObjectName(QStringLiteral("chkCopyToSent"));
    m_chkSaveToSent->setChecked(s.GetIsSaveToSent() == 1);
    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(new QLabel(tr("Timeout"), other));
    timeoutRow->addWidget(m_strTimeoutSec);
    timeoutRow->addWidget(new QLabel(tr("seconds"), other));
    timeoutRow->addStretch(1);
    auto* otherColumn = new QVBoxLayout(other);
    otherColumn->addLayout(timeoutRow);
    otherColumn->addWidget(m_chkDelete);
    otherColumn->addWidget(m_chkSaveToSent);

    auto* column = new QVBoxLayout(this);
    column->addWidget(connection);
    column->addWidget(centre);
    column->addWidget(other);
    column->addStretch(1);

    // Help needs no phone and stays usable while the worker is busy.
    m_phoneButtons = {test, read, write};
    connect(test, &QPushButton::clicked, this, &CDlgConnection::OnTest);
    connect(read, &QPushButton::clicked, this, &CDlgConnection::OnReadSmsc);
    connect(write, &QPushButton::clicked, this, &CDlgConnection::OnWriteSmsc);
    connect(help, &QPushButton::clicked, this, &CDlgConnection::OnHelp);
    // The worker belongs to the session, so work started elsewhere in the program disables these
    // buttons too.
    connect(&m_session.Worker(), &PhoneWorker::busyChanged, this,
            [this](bool busy) { SetPhoneButtonsEnabled(!busy); });
    // The signal tells only of changes; an operation already running when the page opens has to be
    // asked for.
    SetPhoneButtonsEnabled(!m_session.Worker().IsBusy());
    // Connected after the combo is filled, so filling it does not run the check for each text;
    // ShowModems() makes the first check.
    connect(m_cbPort, &QComboBox::currentTextChanged, this, &CDlgConnection::UpdateHeldNote);
    connect(m_btnUseModemManager, &QPushButton::clicked, this, [this] {
        // The holder is found by its device name, which ShowModems() put into the item data.
        // Selecting it changes the text, so UpdateHeldNote() runs again and hides the note and
        // this button.
        const int at = m_cbPort->findData(m_heldBy);
        if (at >= 0) {
            m_cbPort->setCurrentIndex(at);
        }
    });
    ListModems();
}

void CDlgConnection::ListModems() {
    // The page can be closed while the lookup still waits. The guarded pointer turns null then,
    // and it is tested on the window's thread, where the page is also deleted, so the page cannot
    // vanish between the test and the call.
    QPointer<CDlgConnection> page(this);
    QThread* lister = QThread::create([page] {
        constexpr int kListMs = 5000;
        MmClient client(kListMs);
        QVector<MmModem> modems;
        MmError error;
        client.Modems(modems, error); // no ModemManager: no modems to list
        // The result is posted to the application object, which is still there when the page is
        // gone; widgets may be touched only on its thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [page, modems] {
                if (page) {
                    page->ShowModems(modems);
                }
            },
            Qt::QueuedConnection);
    });
    // The thread has no parent and deletes itself when finished, so closing the page neither waits
    // for it nor destroys it while it runs.
    connect(lister, &QThread::finished, lister, &QObject::deleteLater);
    lister->start();
}

void CDlgConnection::ShowModems(const QVector<MmModem>& modems) {
    m_modems.clear();
    for (const MmModem& modem : modems) {
        // A modem that offers no messaging is of no use here: it is neither listed nor considered
        // as the holder of a port.
        if (!modem.messaging) {
            continue;
        }
        m_modems.append(modem);
        // The stored mm: connection was listed as typed: it gets the modem's name.
        const int at = m_cbPort->findData(modem.DeviceName(), Qt::UserRole, Qt::MatchFixedString);
        // The lookup ignores case, so a stored name typed in other capitals gets the label instead
        // of a second entry for the same modem.
        if (at >= 0) {
            m_cbPort->setItemText(at, modem.Label());
        } else {
            m_cbPort->addItem(modem.Label(), modem.DeviceName());
        }
    }
    // The modems arrive after the port was selected, so no text change would bring the note up for
    // the port already shown.
    UpdateHeldNote();
}

void CDlgConnection::UpdateHeldNote() {
    const QString device = ChosenDevice();
    // Cleared first, so that the button cannot lead to the holder of a port chosen earlier.
    m_heldBy.clear();
    const MmModem* holder = nullptr;
    // A device reached through ModemManager cannot be in conflict with it, so only other devices
    // are compared with the ports the modems hold.
    if (!MmDeviceName::IsModemManager(device)) {
        for (const MmModem& modem : std::as_const(m_modems)) {
            if (modem.HoldsPort(DeviceNames::MapHandheldName(device))) {
                holder = &modem;
                break;
            }
        }
    }
    if (holder) {
        m_heldBy = holder->DeviceName();
        // The label's first 14 characters, "ModemManager: ", are cut off because the sentence
        // names ModemManager itself; this relies on Label() starting with them.
        m_lblHeld->setText(tr("ModemManager holds %1 as a port of the modem %2: the program "
                              "and ModemManager would fight over it. Use the modem through "
                              "ModemManager (%3), or stop ModemManager to use the port.")
                               .arg(device,
                                    holder->Label().mid(QStringLiteral("ModemManager: ").size()),
                                    m_heldBy));
    }
    m_lblHeld->setVisible(holder != nullptr);
    m_btnUseModemManager->setVisible(holder != nullptr);
}

QString CDlgConnection::ChosenDevice() const {
    // The choices and the combo exist only after Load(); before that no device is chosen.
    if (!m_choices) {
        return QString();
    }
    // ModemManager's modems are entries of the combo that the port choices do not know.
    const int at = m_cbPort->findText(m_cbPort->currentText(), Qt::MatchExactly);
    if (at >= 0 && MmDeviceName::IsModemManager(m_cbPort->itemData(at).toString())) {
        return m_cbPort->itemData(at).toString();
    }
    return m_choices->DeviceFor(m_cbPort->currentText());
}

void CDlgConnection::SetPhoneButtonsEnabled(bool on) {
    for (QPushButton* b : std::as_const(m_phoneButtons)) {
        b->setEnabled(on);
    }
}

// Reading and writing the number use the profile's override or else the stored connection, not the
// port shown in the combo. A newly picked port serves them only once it is stored, as a passing
// test does.
QString CDlgConnection::LinkDevice() const {
    const QString override = m_session.Profile().DeviceOverride();
    return override.isEmpty() ? CSetting(m_session.Paths()).GetConnection() : override;
}

bool CDlgConnection::RunOnWorker(const QString& name, PhoneWorker::Work work,
                                 std::function<void(bool)> done) {
    SetPhoneButtonsEnabled(false);
    // The callback must arrive after Start() has returned: its false would otherwise be
    // overwritten by the result assigned here, and the destructor would ask for a stop of work
    // that had ended.
    m_running = m_session.Worker().Start(name, std::move(work), this, [this, done](bool ok) {
        m_running = false;
        SetPhoneButtonsEnabled(true);
        if (done) {
            done(ok);
        }
    });
    return m_running;
}

void CDlgConnection::OnTest() {
    const QString device = ChosenDevice();
    if (device.isEmpty()) {
        return;
    }
    const QString display = m_cbPort->currentText();
    // The work gets the session and copies of the texts, never the page: it runs on the worker and
    // may still be running when the page is destroyed.
    DesktopSession& s = m_session;
    RunOnWorker(
        tr("Test Connection"),
        [&s, device, display](OperationControl& control) {
            PhoneOperations phone(s.Paths(), s.Ui(), s.GetClock());
            phone.SetControl(&control);
            return phone.TestConnection(device, display);
        },
        [this, device](bool ok) {
            // After a failed test the stored connection stays as it was, so Apply() still sees the
            // port as a new choice and saves it.
            if (ok) {
                m_storedConnection = device; // stored by the test itself
            }
        });
}

void CDlgConnection::OnReadSmsc() {
    DesktopSession& s = m_session;
    const QString device = LinkDevice();
    // Written on the worker and read in the callback. Shared ownership keeps the string alive for
    // the work even if the page goes first.
    auto number = std::make_shared<QString>();
    RunOnWorker(
        tr("Read SMSC"),
        [&s, device, number](OperationControl& control) {
            PhoneOperations phone(s.Paths(), s.Ui(), s.GetClock());
            phone.SetDevice(device);
            phone.SetControl(&control);
            return phone.ReadSmsc(*number);
        },
        [this, number](bool ok) {
            if (ok) {
                m_strSMSC->setText(*number);
            }
        });
}

void CDlgConnection::OnWriteSmsc() {
    DesktopSession& s = m_session;
    const QString device = LinkDevice();
    // Read before the work starts, since the worker must not touch a widget.
    const QString typed = m_strSMSC->text().trimmed();
    RunOnWorker(
        tr("Write SMSC"),
        [&s, device, typed](OperationControl& control) {
            PhoneOperations phone(s.Paths(), s.Ui(), s.GetClock());
            phone.SetDevice(device);
            phone.SetControl(&control);
            return phone.WriteSmsc(typed);
        },
        [this, typed](bool ok) {
            if (ok) {
                // The box then shows the number without its plus sign: "+12345" becomes "12345". A
                // failed write leaves the text as typed.
                m_strSMSC->setText(QString(typed).remove(QLatin1Char('+')));
            }
        });
}

void CDlgConnection::OnHelp() {
    m_session.Ui().MessageBox(Help(), tr("Info"), MsgButtons::Ok, MsgIcon::Information);
}

void CDlgConnection::Apply() {
    CSetting s(m_session.Paths());
    const QString chosen = ChosenDevice();
    // Only a port the user chose (or a successful test, which stored it already) changes
    // the Connection: a stored port that is unplugged now stays the program's port.
    if (!chosen.isEmpty() && chosen != m_storedConnection) {
        s.SetConnection(chosen);
    }
    bool ok = false;
    const int seconds = m_strTimeoutSec->text().trimmed().toInt(&ok);
    // 45 is stored as "45000"; an empty field, text that is no number, or 0 keeps the old timeout.
    if (ok && seconds > 0) {
        s.SetTimeout(QString::number(seconds * 1000));
    }
    s.SetIsHapus(m_chkDelete->isChecked() ? 1 : 0);
    s.SetIsSaveToSent(m_chkSaveToSent->isChecked() ? 1 : 0);
}
