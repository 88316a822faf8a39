#pragma once
// Whether a file is a database of this program, asked without changing or creating anything,
// for the workstation settings before an address is saved. It counts as ours what start-up
// counts (DbSchema::readVersion), whatever its schema version.
#include <QString>

namespace DatabaseFile {

enum class Probe {
  Database,      // a database of this program
  Missing,       // no file at the path
  NotAFile,      // a folder or some other thing that is no plain file
  NotADatabase,  // a file, but not a database of this program (no SQLite file, or not our tables)
  Unreadable,    // a file that cannot be read (permissions)
};

Probe probe(const QString& path);

}  // namespace DatabaseFile
