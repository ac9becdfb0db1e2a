#pragma once
// What the system and Qt say of a failed file, image or program (the C
// library's "No such file or directory", "Permission denied", Qt's
// "Unsupported image format", ...), said in Portuguese for the person at the
// screen. The original goes to the warning output beside it.

#include <QString>

namespace systemtexts {

// The failure in Portuguese by what it says; a text no rule knows stands as
// it is (it may be the system's own words in the workstation's language).
QString failureText(const QString& original);

} // namespace systemtexts
