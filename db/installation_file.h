#pragma once
// Writing the installation settings file; reading it is Installation::load.

#include <QString>

namespace db {

// Writes "corvane.ini" into the program folder with every default but the password, which is no
// business of a file anyone may read; a missing key reads as its default.
bool writeDefaultInstallation(const QString& programFolder);

}  // namespace db
