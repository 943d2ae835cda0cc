#include "shell/single_instance.h"

#include <QDir>

namespace shell {

QString SingleInstance::lockPath(const QString& name)
{
    return QDir(QDir::tempPath()).filePath(name);
}

SingleInstance::SingleInstance(const QString& name) : lock_(std::make_unique<QLockFile>(lockPath(name)))
{
    // A lock left by a crashed run belongs to no live process and is taken over.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
}

}  // namespace shell
