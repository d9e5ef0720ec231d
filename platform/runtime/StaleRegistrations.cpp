/*
 * Finds and erases the registry keys a server library's registration wrote: a first pass collects
 * class and type library version keys whose default value is exactly the library path, a second
 * adds programmatic identifiers pointing at those classes, and after those trees go, type
 * libraries with no version left are removed with the interfaces naming them.
 */
#include "platform/runtime/StaleRegistrations.h"

#include <set>
#include <string_view>

namespace platform {
namespace {

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

const std::string* DefaultValue(const RegistryKey& key) {
  const auto value = key.values.find("");
  return value == key.values.end() ? nullptr : &value->second.second;
}

// Removes each key in `tops` (lower paths) with everything below it.
void RemoveTrees(RegistryTree& tree, const std::set<std::string>& tops, std::vector<std::string>& removed) {
  for (const std::string& top : tops) {
    // The written spelling is recorded before erasing; a top that is itself absent adds nothing to
    // `removed`, though keys below it still go.
    if (const auto key = tree.find(top); key != tree.end()) removed.push_back(key->second.path);
    for (auto it = tree.begin(); it != tree.end();) {
      // Matching the top plus a backslash keeps a sibling such as clsid\{a}x from being taken for
      // a child of clsid\{a}.
      it = it->first == top || StartsWith(it->first, top + "\\") ? tree.erase(it) : std::next(it);
    }
  }
}

}  // namespace

std::vector<std::string> RemoveRegistrationsOf(RegistryTree& tree, const std::string& libraryPath) {
  constexpr std::string_view kServer = "\\inprocserver32", kTypeLibraryFile = "\\0\\linux";
  std::set<std::string> classes;       // "{clsid}", lower
  std::set<std::string> libraries;     // "typelib\{libid}"
  std::set<std::string> tops;          // keys to remove, lower
  for (const auto& [lower, key] : tree) {
    const std::string* value = DefaultValue(key);
    if (!value || *value != libraryPath) continue;
    // For clsid\{c}\inprocserver32, classKey is clsid\{c} and the class recorded is {c}.
    if (StartsWith(lower, "clsid\\") && EndsWith(lower, kServer)) {
      const std::string classKey = lower.substr(0, lower.size() - kServer.size());
      classes.insert(classKey.substr(classKey.find('\\') + 1));
      tops.insert(classKey);
    } else if (StartsWith(lower, "typelib\\") && EndsWith(lower, kTypeLibraryFile)) {
      // For typelib\{l}\1.0\0\linux, the version key typelib\{l}\1.0 is marked for removal and
      // typelib\{l} is kept to check for other versions later.
      const std::string version = lower.substr(0, lower.size() - kTypeLibraryFile.size());
      libraries.insert(version.substr(0, version.rfind('\\')));
      tops.insert(version);
    }
  }
  for (const auto& [lower, key] : tree) {
    const std::string* value = DefaultValue(key);
    // Only a top-level key's CLSID subkey counts as a programmatic identifier: for prog.id\clsid,
    // progId is prog.id, which holds no backslash; the class value is lowered to match the
    // lower-case set.
    const std::string progId = lower.substr(0, lower.rfind('\\'));
    if (value && EndsWith(lower, "\\clsid") && progId.find('\\') == std::string::npos &&
        classes.count(LowerAscii(*value))) {
      tops.insert(progId);
    }
  }
  std::vector<std::string> removed;
  RemoveTrees(tree, tops, removed);

  // A type library with another version still registered keeps its interfaces.
  tops.clear();
  for (const std::string& library : libraries) {
    bool versionLeft = false;
    // Checked after the first removal, so only keys still below typelib\{l}, such as a version
    // registered from another path, keep it; the key typelib\{l} itself does not count.
    for (const auto& [lower, key] : tree) versionLeft = versionLeft || StartsWith(lower, library + "\\");
    if (versionLeft) continue;
    tops.insert(library);
    const std::string libid = library.substr(library.find('\\') + 1);
    for (const auto& [lower, key] : tree) {
      const std::string* value = DefaultValue(key);
      // An interface whose TypeLib subkey names this libid, in any case, is removed whole.
      if (value && StartsWith(lower, "interface\\") && EndsWith(lower, "\\typelib") && LowerAscii(*value) == libid) {
        tops.insert(lower.substr(0, lower.size() - std::string_view("\\typelib").size()));
      }
    }
  }
  RemoveTrees(tree, tops, removed);
  return removed;
}

}  // namespace platform
