/*
 * Opens a serial port with its line settings and holds it in port_, and sends bytes to a named
 * device. Once configure has succeeded, write uses the held port for that device; a different
 * device is opened as a plain file for the one write.
 */
#include "pos/windows/serial_line.h"

#include <QFile>
#include <QSerialPort>

namespace pos {

QtSerialLine::QtSerialLine() = default;

QtSerialLine::~QtSerialLine() = default;

bool QtSerialLine::configure(const QString& device, int baud)
{
    // Releases the old port first, as the same device cannot be opened twice.
    port_.reset();
    // An existing device only: a display that is not there is no error.
    if (!QFile::exists(device))
        return false;
    auto port = std::make_unique<QSerialPort>(device);
    if (!port->open(QIODevice::ReadWrite))
        return false;
    if (!port->setBaudRate(baud) || !port->setDataBits(QSerialPort::Data8) || !port->setParity(QSerialPort::NoParity)
        || !port->setStopBits(QSerialPort::OneStop) || !port->setFlowControl(QSerialPort::NoFlowControl))
        return false;
    // Kept only once each setting was accepted; on failure port_ stays empty.
    port_ = std::move(port);
    return true;
}

bool QtSerialLine::write(const QString& device, const QByteArray& bytes)
{
    // Comparing portName on both sides lets "COM1" match "\\.\COM1".
    if (port_ && port_->portName() == QSerialPort(device).portName()) {
        if (port_->write(bytes) != bytes.size())
            return false;
        // The wait also answers false when nothing is left to send, so an empty buffer counts as
        // success.
        return port_->waitForBytesWritten(1000) || port_->bytesToWrite() == 0;
    }
    QFile port(device);
    if (!port.exists() || !port.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const bool written = port.write(bytes) == bytes.size();
    port.close();
    return written;
}

}  // namespace pos
