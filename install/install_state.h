// The install state: one set of values for the whole run, filled by the
// control file and the steps that own the later fields.
#pragma once

#include <string>

constexpr int kMaxInstallFiles = 20;
constexpr size_t kMaxFileName = 12;
constexpr size_t kMaxInfText = 256;
constexpr const char* kInstallId = "Install2";

struct InstallFile {
  std::string source;
  std::string target;
};

struct InstallState {
  std::string sourceDir;  // without a trailing backslash; "A:" for a root
  std::string product;
  std::string program;
  int programFiles = 0;
  int systemFiles = 0;
  InstallFile files[kMaxInstallFiles];  // program files first, then system files
  std::string targetDir;                // ends with a backslash once accepted
  bool targetChosen = false;
  bool cancelRequested = false;  // any command in the status window, between files
};

extern InstallState installState;
