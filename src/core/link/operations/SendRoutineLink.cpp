// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/operations/SendRoutineLink.h"

PhoneSendLink::PhoneSendLink(const DataPaths& paths, UserInterface& ui, Clock& clock,
                             const QString& device)
    : m_connection(paths, ui, clock), m_port(clock) {
    if (!device.isEmpty()) {
        m_connection.SetDevice(device);
    }
}

bool PhoneSendLink::Open() {
    return m_connection.OpenLink(m_port);
}

SendRoutineLink::Part PhoneSendLink::SendPart(const CSMS& record, bool linked, int part,
                                              int reference, int parts) {
    if (m_connection.SendPart(m_port, record, linked, part, reference, parts)) {
        return Part::Accepted;
    }
    return m_connection.LastPduFate() == CSMSConnection::PduFate::Unanswered ? Part::Unanswered
                                                                             : Part::Refused;
}

void PhoneSendLink::Close() {
    m_connection.CloseLink(m_port);
}

void PhoneSendLink::SetControl(OperationControl* control) {
    m_connection.SetControl(control);
    m_port.SetControl(control);
}
