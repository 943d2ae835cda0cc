#pragma once
// The pole display's serial line through Qt's serial port. The port is taken at start with its
// line settings and kept for the run: closing it would give the line its old settings back.

#include "pos/devices.h"

#include <memory>

class QSerialPort;

namespace pos {

class QtSerialLine : public SerialLine {
public:
    QtSerialLine();
    ~QtSerialLine() override;
    bool configure(const QString& device, int baud) override;
    bool write(const QString& device, const QByteArray& bytes) override;

private:
    std::unique_ptr<QSerialPort> port_;
};

}  // namespace pos
