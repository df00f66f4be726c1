#include "link/devices/TcpDevice.h"

std::unique_ptr<TcpDevice> TcpDevice::Connect(const QString& hostAndPort, int timeoutMs,
                                              QString* error) {
    const int colon = hostAndPort.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const int port = colon > 0 ? hostAndPort.mid(colon + 1).toInt(&portOk) : 0;
    if (!portOk || port <= 0 || port > 65535) {
        if (error) {
            *error = QStringLiteral("\"tcp:%1\" is not HOST:PORT").arg(hostAndPort);
        }
        return nullptr;
    }
    QString host = hostAndPort.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    auto device = std::unique_ptr<TcpDevice>(new TcpDevice);
    device->m_socket.connectToHost(host, static_cast<quint16>(port));
    if (!device->m_socket.waitForConnected(timeoutMs)) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(hostAndPort, device->m_socket.errorString());
        }
        return nullptr;
    }
    device->m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return device;
}

qint64 TcpDevice::Read(char* buffer, qint64 max) {
    if (m_socket.bytesAvailable() > 0) {
        return m_socket.read(buffer, max);
    }
    return Connected() ? 0 : -1;
}

qint64 TcpDevice::Write(const char* data, qint64 count) {
    if (!Connected()) {
        return -1;
    }
    const qint64 n = m_socket.write(data, count);
    if (n < 0) {
        return -1;
    }
    m_socket.flush();
    return n;
}

PortDevice::Wait TcpDevice::WaitReadable(int ms) {
    if (m_socket.bytesAvailable() > 0) {
        return Wait::Ready;
    }
    if (!Connected()) {
        return Wait::Gone;
    }
    if (m_socket.waitForReadyRead(ms)) {
        return Wait::Ready;
    }
    if (m_socket.bytesAvailable() > 0) {
        return Wait::Ready;
    }
    return Connected() ? Wait::TimedOut : Wait::Gone;
}

PortDevice::Wait TcpDevice::WaitWritable(int ms) {
    if (!Connected()) {
        return Wait::Gone;
    }
    if (m_socket.bytesToWrite() > 0 && !m_socket.waitForBytesWritten(ms)) {
        return Connected() ? Wait::TimedOut : Wait::Gone;
    }
    return Wait::Ready;
}

void TcpDevice::Purge() {
    m_socket.readAll();
}
