// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/SendRoutineLink.h"

#include "link/mm/MmDeviceName.h"
#include "link/operations/MmSendLink.h"

PhoneSendLink::PhoneSendLink(const DataPaths& paths, UserInterface& ui, Clock& clock,
                             const QString& device)
    : m_connection(paths, ui, clock), m_port(clock) {
    if (!device.isEmpty()) {
        m_connection.SetDevice(device);
    }
    if (MmDeviceName::IsModemManager(m_connection.DeviceName())) {
        m_modemManager = std::make_unique<MmSendLink>(m_connection);
    }
}

bool PhoneSendLink::Open() {
    return m_modemManager ? m_modemManager->Open() : m_connection.OpenLink(m_port);
}

int PhoneSendLink::LastReference() const {
    return m_modemManager ? m_modemManager->LastReference() : m_connection.LastReference();
}

SendRoutineLink::Part PhoneSendLink::SendPart(const CSMS& record, bool linked, int part,
                                              int reference, int parts) {
    if (m_modemManager) {
        return m_modemManager->SendPart(record, linked, part, reference, parts);
    }
    if (m_connection.SendPart(m_port, record, linked, part, reference, parts)) {
        return Part::Accepted;
    }
    return m_connection.LastPduFate() == CSMSConnection::PduFate::Unanswered ? Part::Unanswered
                                                                             : Part::Refused;
}

void PhoneSendLink::Close() {
    if (m_modemManager) {
        m_modemManager->Close();
        return;
    }
    m_connection.CloseLink(m_port);
}

void PhoneSendLink::SetControl(OperationControl* control) {
    m_connection.SetControl(control);
    m_port.SetControl(control);
}
