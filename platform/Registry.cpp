/*
 * Keeps a registry of keys and named string values in a text file of "[path]" headers, each
 * followed by "name"="value" lines, with "@" for the unnamed value. Every writing call loads the
 * whole user file, changes the tree and saves it back by replacing the file. Queries look in the
 * user file, then the system file, and the first file holding both key and value wins. Paths and
 * value names are matched without regard to case but kept as first written.
 */
#include "platform/Registry.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/ReplaceFile.h"

namespace platform {
namespace {

std::string Lower(std::string text) {
  // The cast keeps bytes above 0x7F from reaching tolower as negative values, which it does not
  // accept.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Key {
  std::string path;  // as written
  // The empty name is the key's unnamed value, which Save writes as "@".
  std::map<std::string, std::pair<std::string, std::string>> values;  // lower name -> name, value
};

using Tree = std::map<std::string, Key>;  // by lower path

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Backslash and quote get a backslash and a newline becomes \n, so a value stays on one line
    // and Unquote reads it back; a"b is written a\"b.
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// Reads a quoted string starting at `pos` (at the opening quote); returns false when
// the line is malformed.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    // A backslash at the end of the line is kept as it is; any other escaped character stands for
    // itself.
    if (c == '\\' && pos + 1 < line.size()) {
      c = line[++pos];
      if (c == 'n') c = '\n';
    }
    out += c;
  }
  return false;
}

// A missing or unreadable file gives an empty tree. Lines before any header, empty lines and
// malformed lines are skipped, and a later line with the same name in a key replaces the earlier
// one.
Tree Load(const std::string& file = RegistryPath()) {
  Tree tree;
  std::ifstream in(file);
  std::string line;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string path = line.substr(1, line.size() - 2);
      // A header repeated in another case merges into the same key, which takes the spelling of
      // the last header.
      current = &tree[Lower(path)];
      current->path = path;
      continue;
    }
    if (!current || line.empty()) continue;
    std::string name, value;
    size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (!Unquote(line, pos, name)) {
      continue;
    }
    if (pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    if (!Unquote(line, pos, value)) continue;
    current->values[Lower(name)] = {name, value};
  }
  return tree;
}

HRESULT Save(const Tree& tree) {
  std::ostringstream out;
  for (const auto& [lower, key] : tree) {
    out << '[' << key.path << "]\n";
    for (const auto& [lowerName, entry] : key.values) {
      out << (entry.first.empty() ? "@" : '"' + Escape(entry.first) + '"') << "=\"" << Escape(entry.second)
          << "\"\n";
    }
  }
  const std::string text = out.str();
  const std::filesystem::path path = RegistryPath();
  std::error_code ignored;
  // A failure to make the folder is ignored here; the write then fails, and any failure becomes
  // E_ACCESSDENIED.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::string error;
  const bool written = ReplaceFile(path.string(), [&text](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  }, error);
  return written ? S_OK : E_ACCESSDENIED;
}

// Makes the key and every ancestor: for A\B the first pass finds the backslash at 1 and makes "A",
// the next finds none and makes "A\B". A key already present keeps its written path.
void Create(Tree& tree, const std::string& key) {
  size_t end = 0;
  do {
    end = key.find('\\', end + 1);
    const std::string part = key.substr(0, end);
    Key& k = tree[Lower(part)];
    if (k.path.empty()) k.path = part;
  } while (end != std::string::npos);
}

}  // namespace

std::string RegistryPath() {
  // A non-empty VANTOR_REGISTRY wins; otherwise XDG_DATA_HOME, then $HOME/.local/share, or
  // ./.local/share when HOME is unset.
  if (const char* path = std::getenv("VANTOR_REGISTRY"); path && *path) return path;
  std::string data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    data = xdg;
  } else {
    const char* home = std::getenv("HOME");
    data = std::string(home ? home : ".") + "/.local/share";
  }
  return data + "/vantor/registry.reg";
}

std::string SystemRegistryPath() {
  if (const char* path = std::getenv("VANTOR_SYSTEM_REGISTRY"); path && *path) return path;
  Dl_info info{};
  // The path is found beside the library holding this code; when dladdr cannot tell, the empty
  // path loads as an empty tree.
  if (!dladdr(reinterpret_cast<void*>(&SystemRegistryPath), &info) || !info.dli_fname) return {};
  return (std::filesystem::path(info.dli_fname).parent_path() / VANTOR_SYSTEM_REGISTRY_FROM_LIBRARY).lexically_normal();
}

HRESULT RegCreateKey(const std::string& key) {
  Tree tree = Load();
  Create(tree, key);
  return Save(tree);
}

HRESULT RegSetValue(const std::string& key, const std::string& name, const std::string& value) {
  Tree tree = Load();
  Create(tree, key);
  tree[Lower(key)].values[Lower(name)] = {name, value};
  return Save(tree);
}

HRESULT RegQueryValue(const std::string& key, const std::string& name, std::string& value) {
  // A key present in the user file but lacking the value still falls through to the system file.
  for (const std::string& file : {RegistryPath(), SystemRegistryPath()}) {
    const Tree tree = Load(file);
    const auto k = tree.find(Lower(key));
    if (k == tree.end()) continue;
    const auto v = k->second.values.find(Lower(name));
    if (v == k->second.values.end()) continue;
    value = v->second.second;
    return S_OK;
  }
  return E_FAIL;
}

bool RegKeyExists(const std::string& key) {
  for (const std::string& file : {RegistryPath(), SystemRegistryPath()}) {
    if (Load(file).count(Lower(key)) > 0) return true;
  }
  return false;
}

HRESULT RegDeleteTree(const std::string& key) {
  Tree tree = Load();
  const std::string lower = Lower(key);
  for (auto it = tree.begin(); it != tree.end();) {
    // The trailing backslash in the prefix keeps "ab" from removing "abc"; only the user file is
    // changed.
    const bool below = it->first == lower || it->first.rfind(lower + "\\", 0) == 0;
    it = below ? tree.erase(it) : std::next(it);
  }
  return Save(tree);
}

}  // namespace platform
