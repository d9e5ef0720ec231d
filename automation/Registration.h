#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Automation.h"

namespace vantor {

// What registering one class writes: its programmatic identifiers and its class key.
struct RegistrationScript {
  const char* Name;             // "swfMovie"
  const CLSID& Clsid;
  const char* VersionedProgId;  // "Vantor.swfMovie.1"
  const char* ProgId;           // "Vantor.swfMovie"
  const char* Description;      // "swfMovie Class"
};

// In class-table order.
const std::vector<RegistrationScript>& RegistrationScripts();

// Writes the class's keys, the library's full path as its in-process server with
// the threading model "Apartment".
HRESULT Register(const RegistrationScript& script, const std::string& libraryPath);
// Removes the class's keys; the CLSID key itself stays.
HRESULT Unregister(const RegistrationScript& script);

// The version data the library carries.
struct VersionInfo {
  const char* FileVersion;
  const char* ProductVersion;
  const char* FileDescription;
  const char* ProductName;
  const char* InternalName;
  const char* OriginalFilename;
  const char* ProjectName;
  bool OleSelfRegister;
};
extern const VersionInfo kVersionInfo;

}  // namespace vantor
