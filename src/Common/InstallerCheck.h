#pragma once

#include <QString>

// Whether a downloaded installer may be started: only a file whose SHA-256 matches the value the
// server's system file publishes beside the installer's path.
enum class InstallerCheck {
    Verified,
    Missing,       // no file at the path
    NoChecksum,    // nothing usable was published (not 64 hexadecimal digits)
    Mismatch,      // the file differs from what was published
};

// `published` is the hexadecimal SHA-256, either case; blanks around it are ignored.
InstallerCheck checkInstaller(const QString& path, const QString& published);
