#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Hresult.h"
#include "platform/system/Unexported.h"

namespace platform {

// The registry of classes and type libraries: a tree of keys, each with a default
// value ("" as the name) and named text values, looked up without regard to case.
// Key paths separate their parts with backslashes ("CLSID\\{...}\\InprocServer32").
// It lives in one file, rewritten whole and atomically on every change: the file
// VANTOR_REGISTRY names, else vantor/registry.reg under $XDG_DATA_HOME (or
// ~/.local/share). Lookups read it again only once it changed, and many threads
// share what was read without waiting on each other; changes from any thread or
// process take turns through a lock on the file's ".lock" beside it. Only
// a regular file is read: lookups in any other find nothing, and changes to it are
// refused with E_ACCESSDENIED.
std::string RegistryPath();
// The registry of the whole machine, written by `regsvr --system`: the file
// VANTOR_SYSTEM_REGISTRY names, else var/lib/vantor/registry.reg of the installation
// this run time belongs to (/var/lib/vantor/registry.reg for the one in /usr).
// Lookups consult the user's file first, then this one, as a user's own classes come
// before the machine's; changes go to the user's file.
std::string SystemRegistryPath();

// The files lookups consult, in their order: the user's, then the machine's (each
// once, and only those whose path is known).
std::vector<std::string> RegistryFiles();

// A value as one registry file holds it.
struct RegistryValue {
  std::string file;
  std::string value;
};
// The value in every file that holds it, in the order of RegistryFiles(): a caller
// that cannot use the user's value (a library that is gone) may use the machine's.
std::vector<RegistryValue> RegQueryValues(const std::string& key, const std::string& name);

// The registry files as they were when the view was made, each checked for a change
// then: the lookups of one creation see one registry and check the files once, not
// once a lookup. A change made later is seen by the next view.
class PLATFORM_UNEXPORTED RegistryView {
 public:
  RegistryView();
  // RegistryFiles() as the view found them.
  std::vector<std::string> Files() const;
  bool Find(const std::string& key, const std::string& name, std::string& value) const;
  std::vector<RegistryValue> FindAll(const std::string& key, const std::string& name) const;
  bool HasKey(const std::string& key) const;

  struct Parsed;

 private:
  struct File {
    std::string path;
    std::shared_ptr<const Parsed> parsed;  // null when the file cannot be read
  };
  std::vector<File> files_;
};

// Creates the key and its parents as needed.
HRESULT RegCreateKey(const std::string& key);
HRESULT RegSetValue(const std::string& key, const std::string& name, const std::string& value);
// E_FAIL when the key or the value does not exist.
HRESULT RegQueryValue(const std::string& key, const std::string& name, std::string& value);
bool RegKeyExists(const std::string& key);
// Removes the key with everything below it; S_OK also when it did not exist.
HRESULT RegDeleteTree(const std::string& key);
// Removes from the user's file what registering the library at `libraryPath` wrote
// there (see RemoveRegistrationsOf), for a library that can no longer be loaded to
// unregister itself; `removed` gets the removed keys as written.
HRESULT RegRemoveRegistrationsOf(const std::string& libraryPath, std::vector<std::string>& removed);

}  // namespace platform
