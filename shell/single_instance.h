#pragma once
// One running copy per program and machine: a lock file named after the program's mutex in
// the system's temporary folder, held for the whole run.

#include <QLockFile>
#include <QString>
#include <memory>

namespace shell {

class SingleInstance {
public:
    explicit SingleInstance(const QString& name);   // "corvanemutex", "tilloramutex"
    bool acquired() const { return acquired_; }
    static QString lockPath(const QString& name);

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace shell
