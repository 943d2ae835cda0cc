#pragma once
// The cash drawer and the customer pole display. The back office's settings name the drawer's
// connection and the display's port (jxc_poscs) and speed; the installation (corvane.ini,
// group [till]) names the device each of them is on this computer. A device that is switched
// off never stops a sale; one whose device does not open is told to the cashier (the text
// names the device and its key of corvane.ini) and does not stop it either.

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

namespace db {
class TF_DataModule;
}
namespace common {
struct RunState;
}

namespace pos {

struct DeviceSettings {
    int drawerMode = 0;     // pos_qxjk: 0 none, 1 through the receipt printer, 2 the parallel port
    int displayPort = 0;    // pos_kxjk: 0 none, 1..8
    bool openDrawerAtCheckout = false;   // pos_dkqx
    int baud = 9600;        // customerDisplayBaud
};
DeviceSettings setPoscs(db::TF_DataModule& dm, const common::RunState& state);

struct DevicePaths {
    std::array<QString, 8> displayPorts;   // display port 1..8
    QString receiptPrinter;                // the receipt printer's raw device (drawer mode 1)
    QString parallelPort;                  // the parallel port (drawer mode 2)
    static DevicePaths load(const QString& programFolder);
};

// 0C, ESC "s" "2", ESC "Q" "A", the amount ("0.00" for an empty one), CR.
QByteArray displayMessage(const QString& amount);
// ESC "p" 0 128 128, whatever command the settings name.
QByteArray drawerCommand();

// A serial line: set its speed with 8 data bits, no parity, one stop bit, and write to it.
class SerialLine {
public:
    virtual ~SerialLine() = default;
    virtual bool configure(const QString& device, int baud) = 0;
    virtual bool write(const QString& device, const QByteArray& bytes) = 0;
};

class TillDevices {
public:
    TillDevices(DeviceSettings settings, DevicePaths paths, std::unique_ptr<SerialLine> line);
    ~TillDevices();

    const DeviceSettings& settings() const { return settings_; }
    // Prepares the display port once at start; the text of a port that does not open, "" when
    // it opened or no display is set.
    QString ComKxInit();
    void setMoneyValue(const QString& amount);
    // Kicks the drawer; the text of a device that does not open, "" when it opened or no
    // drawer is set.
    QString openQx();

private:
    QString displayDevice() const;
    DeviceSettings settings_;
    DevicePaths paths_;
    std::unique_ptr<SerialLine> line_;
};

}  // namespace pos
