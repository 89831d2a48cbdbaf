#include "memory/ui/single_instance.h"

#include <QDir>

namespace melkora {

std::unique_ptr<QLockFile> LockDataFolder(const QString& dataFolder) {
    auto lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(LockFileName));
    // Never stale by age: an editor may run for days. A lock whose process is
    // gone is removed by tryLock itself.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

}  // namespace melkora
