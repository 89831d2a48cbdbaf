// One running editor per data folder: a lock file in that folder.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace melkora {

// Takes the lock of `dataFolder`; nullptr when another running editor holds
// it (a lock left by a program that ended abnormally is taken over).
std::unique_ptr<QLockFile> LockDataFolder(const QString& dataFolder);

inline constexpr const char* LockFileName = "melkora.lock";

}  // namespace melkora
