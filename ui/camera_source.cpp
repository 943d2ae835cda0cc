/*
 * Provides a camera behind the CameraSource interface: the first video input the system lists, or
 * else a NoCamera that reports itself unavailable. In a build with multimedia support, frames run
 * from camera_ through session_ to sink_, whose signal keeps the newest in last_ and hands it to
 * onFrame.
 */
#include "ui/camera_source.h"

#ifdef CORVANE_HAVE_MULTIMEDIA
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#endif

namespace ui {

namespace {

class NoCamera : public CameraSource {
public:
    bool available() const override { return false; }
    bool start() override { return false; }
    void stop() override {}
    std::optional<QImage> capture() override { return std::nullopt; }
};

#ifdef CORVANE_HAVE_MULTIMEDIA
// The newest frame of the video sink is the photo, so a capture needs no wait for the camera.
class SystemCamera : public CameraSource {
public:
    explicit SystemCamera(const QCameraDevice& device) : camera_(device)
    {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            last_ = frame.toImage();
            if (onFrame && !last_.isNull())
                onFrame(last_);
        });
    }
    bool available() const override { return true; }
    bool start() override
    {
        camera_.start();
        return camera_.error() == QCamera::NoError;
    }
    void stop() override { camera_.stop(); }
    std::optional<QImage> capture() override
    {
        // Gives no photo before the first valid frame, and none after stop either, although last_
        // still holds the old picture then.
        if (!camera_.isActive() || last_.isNull())
            return std::nullopt;
        // copy() gives the caller pixels of its own, independent of the frames that follow.
        return last_.copy();
    }

private:
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QImage last_;
};
#endif

}  // namespace

std::unique_ptr<CameraSource> systemCamera()
{
#ifdef CORVANE_HAVE_MULTIMEDIA
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (!inputs.isEmpty())
        return std::make_unique<SystemCamera>(inputs.front());
#endif
    // Reached without multimedia support or without an input, so callers get an object in each
    // case and need no null check.
    return std::make_unique<NoCamera>();
}

}  // namespace ui
