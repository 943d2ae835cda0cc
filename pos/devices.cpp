/*
 * Reads the till's device settings and device paths, and sends bytes to a customer display and a
 * cash drawer. The results of setPoscs and DevicePaths::load go into TillDevices, which picks a
 * device by its number or mode. Display traffic goes through the SerialLine, while the drawer's
 * bytes are written straight to the device with QFile. An empty text stands both for success and
 * for a device that is not set, so a caller cannot tell the two apart.
 */
#include "pos/devices.h"

#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/value.h"
#include "pos/texts.h"

#include <QFile>
#include <QSettings>

namespace pos {

// Without a row in the table the defaults of DeviceSettings stand, that is no drawer and no
// display. The speed comes from the run state, and 0 or less there gives 9600.
DeviceSettings setPoscs(db::TF_DataModule& dm, const common::RunState& state)
{
    DeviceSettings s;
    db::Dataset& row = dm.openSelectQuery(QStringLiteral("select pos_qxjk, pos_kxjk, pos_dkqx from jxc_poscs order by id limit 1"));
    if (!row.isEmpty()) {
        row.first();
        s.drawerMode = int(row.fieldByName(u"pos_qxjk").asInteger());
        s.displayPort = int(row.fieldByName(u"pos_kxjk").asInteger());
        s.openDrawerAtCheckout = common::isOn(row.fieldByName(u"pos_dkqx").asString());
    }
    row.close();
    s.baud = state.customerDisplayBaud > 0 ? state.customerDisplayBaud : 9600;
    return s;
}

DevicePaths DevicePaths::load(const QString& programFolder)
{
    DevicePaths p;
    // The file name is appended directly, so programFolder must end with a separator.
    QSettings ini(programFolder + QStringLiteral("corvane.ini"), QSettings::IniFormat);
    // Keys count from 1 and the default devices from 0: display1 falls back to /dev/ttyS0,
    // display8 to /dev/ttyS7.
    for (int i = 0; i < 8; ++i)
        p.displayPorts[size_t(i)] =
            ini.value(QStringLiteral("till/display%1").arg(i + 1), QStringLiteral("/dev/ttyS%1").arg(i)).toString();
    p.receiptPrinter = ini.value(QStringLiteral("till/receiptPrinter"), QStringLiteral("/dev/usb/lp0")).toString();
    p.parallelPort = ini.value(QStringLiteral("till/parallelPort"), QStringLiteral("/dev/lp0")).toString();
    return p;
}

QByteArray displayMessage(const QString& amount)
{
    QByteArray bytes("\x0c\x1b\x73\x32\x1b\x51\x41");
    bytes += (amount.isEmpty() ? QStringLiteral("0.00") : amount).toLatin1();
    bytes += '\r';
    return bytes;
}

QByteArray drawerCommand()
{
    // The length is given because the third byte is zero; without it the array would end after two
    // bytes.
    return QByteArray("\x1b\x70\x00\x80\x80", 5);
}

TillDevices::TillDevices(DeviceSettings settings, DevicePaths paths, std::unique_ptr<SerialLine> line)
    : settings_(settings), paths_(std::move(paths)), line_(std::move(line))
{
}

TillDevices::~TillDevices() = default;

QString TillDevices::displayDevice() const
{
    // Ports 1 to 8 become indexes 0 to 7. The check keeps any other number from reading outside
    // the array.
    if (settings_.displayPort < 1 || settings_.displayPort > 8)
        return {};
    return paths_.displayPorts[size_t(settings_.displayPort - 1)];
}

QString TillDevices::ComKxInit()
{
    const QString device = displayDevice();
    // The tests run left to right, so configure is reached only with a device name and a line
    // object.
    if (device.isEmpty() || !line_ || line_->configure(device, settings_.baud))
        return {};
    return devicePortFailedText(device, QStringLiteral("display%1").arg(settings_.displayPort), true);
}

void TillDevices::setMoneyValue(const QString& amount)
{
    const QString device = displayDevice();
    if (!device.isEmpty() && line_)
        line_->write(device, displayMessage(amount));
}

QString TillDevices::openQx()
{
    const bool printer = settings_.drawerMode == 1;
    // Mode 1 takes the printer's path and mode 2 the parallel port's; any other mode leaves the
    // name empty and ends the call below.
    const QString device = printer ? paths_.receiptPrinter : settings_.drawerMode == 2 ? paths_.parallelPort : QString();
    if (device.isEmpty())
        return {};
    QFile port(device);
    // An existing device only: writing to a missing one would make a file of that name.
    if (!port.exists() || !port.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return devicePortFailedText(device, printer ? QStringLiteral("receiptPrinter") : QStringLiteral("parallelPort"),
                                    false);
    port.write(drawerCommand());
    port.close();
    return {};
}

}  // namespace pos
