#pragma once
// A camera as the photo dialogs use it: whether a video input exists, the live frames for the
// view, and a frame captured on demand. The program uses the system's video input (Qt
// Multimedia where the build has it); tests give a fake that yields a fixed frame.

#include <QImage>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

class CameraSource {
public:
    virtual ~CameraSource() = default;
    // False when the machine has no video input; "拍照" then stays disabled.
    virtual bool available() const = 0;
    // Starts the camera; frames then go to `onFrame`. False when it cannot start.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // The current frame; nullopt when none could be taken.
    virtual std::optional<QImage> capture() = 0;

    std::function<void(const QImage&)> onFrame;
};

// The machine's first video input, or a source that reports no camera when there is none or
// the build has no camera support.
std::unique_ptr<CameraSource> systemCamera();

}  // namespace ui
