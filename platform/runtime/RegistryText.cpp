/*
 * Converts between the registry file's text and a RegistryTree: ParseRegistry reads lines into
 * keys indexed by their lower-case path, and FormatRegistry writes each key and its values back in
 * the same line forms, with Escape and Unquote undoing each other's quoting.
 */
#include "platform/runtime/RegistryText.h"

namespace platform {
namespace {

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // A backslash or quote gets a backslash before it and a newline becomes the two characters \n,
    // so the value stays on one line inside its quotes.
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
bool Unquote(std::string_view line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    // Any escaped character other than n is taken literally; a backslash that ends the line is
    // kept, and with no closing quote left the line is refused.
    if (c == '\\' && pos + 1 < line.size()) {
      c = line[++pos];
      if (c == 'n') c = '\n';
    }
    out += c;
  }
  return false;
}

}  // namespace

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

RegistryTree ParseRegistry(std::string_view text) {
  RegistryTree tree;
  RegistryKey* current = nullptr;
  std::string name, value;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string path(line.substr(1, line.size() - 2));
      // A header repeated in another letter case reaches the same entry, whose written path
      // becomes the later spelling; its values are merged.
      current = &tree[LowerAscii(path)];
      current->path = path;
      continue;
    }
    // Value lines before the first header have no key to go to and are dropped.
    if (!current || line.empty()) continue;
    size_t pos = 0;
    if (line[0] == '@') {
      name.clear();
      pos = 1;
    } else if (!Unquote(line, pos, name)) {
      continue;
    }
    if (pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    if (!Unquote(line, pos, value)) continue;
    // A name repeated within a key, in any case, replaces the earlier value.
    current->values[LowerAscii(name)] = {name, value};
  }
  return tree;
}

std::string FormatRegistry(const RegistryTree& tree) {
  std::string out;
  for (const auto& [lower, key] : tree) {
    out += '[' + key.path + "]\n";
    for (const auto& [lowerName, entry] : key.values) {
      out += entry.first.empty() ? "@" : '"' + Escape(entry.first) + '"';
      out += "=\"" + Escape(entry.second) + "\"\n";
    }
  }
  return out;
}

}  // namespace platform
