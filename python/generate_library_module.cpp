// Writes vantor/_library.py, the Python classes of Vantor's type library: one class
// per creatable class, with a typed method or property per member, named and
// documented as the type library names them. Every member is still found by name
// and called late bound at run time; the classes add type hints, help and the
// constants a script needs.
//
//   generate_library_module <libvantor.so>   (prints the module)

#include <cstdio>
#include <map>
#include <string>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/TypeLibrary.h"

namespace {

using platform::MemberDescription;
using platform::MemberKind;

const char* PythonType(VARTYPE type) {
  switch (type) {
    case VT_BSTR: return "str";
    case VT_UNKNOWN: case VT_DISPATCH: return "Object";
    case VT_VARIANT: return "Any";
    case VT_BOOL: return "bool";
    default: return "int";
  }
}

const char* AutomationType(VARTYPE type) {
  switch (type) {
    case VT_I2: return "I2";
    case VT_I4: return "I4";
    case VT_INT: return "INT";
    case VT_UI1: return "UI1";
    case VT_BOOL: return "BOOL";
    case VT_BSTR: return "BSTR";
    case VT_UNKNOWN: return "UNKNOWN";
    case VT_DISPATCH: return "DISPATCH";
    case VT_VARIANT: return "VARIANT";
    default: return "?";
  }
}

bool IsInput(const platform::ParamDescription& p) { return !(p.Flags & platform::kParamRetval); }

// The member's help string (what it does, in a sentence), then for a method the call as
// the type library declares it.
std::string Doc(const MemberDescription& m) {
  std::string signature;
  std::string result;
  for (const auto& p : m.Params) {
    if (!IsInput(p)) {
      result = std::string(" -> ") + AutomationType(p.Type);
      continue;
    }
    if (!signature.empty()) signature += ", ";
    signature += p.Name + " " + AutomationType(p.Type);
  }
  if (m.Kind != MemberKind::Method) return m.Help + " (" + (result.empty() ? signature : result.substr(4)) + ")";
  return m.Help + "\n\n        " + m.Name + "(" + signature + ")" + result + "\n        ";
}

std::string ReturnHint(const MemberDescription& m) {
  for (const auto& p : m.Params)
    if (!IsInput(p)) return PythonType(p.Type);
  return "None";
}

void WriteMethod(const MemberDescription& m) {
  std::string params = "self";
  std::string args;
  for (const auto& p : m.Params) {
    if (!IsInput(p)) continue;
    params += ", " + p.Name + ": " + PythonType(p.Type);
    args += ", " + p.Name;
  }
  std::printf("    def %s(%s) -> %s:\n", m.Name.c_str(), params.c_str(), ReturnHint(m).c_str());
  std::printf("        \"\"\"%s\"\"\"\n", Doc(m).c_str());
  std::printf("        return self._call(\"%s\"%s)\n\n", m.Name.c_str(), args.c_str());
}

void WriteProperty(const MemberDescription& get, const MemberDescription* put) {
  std::printf("    @property\n");
  std::printf("    def %s(self) -> %s:\n", get.Name.c_str(), ReturnHint(get).c_str());
  std::printf("        \"\"\"%s\"\"\"\n", Doc(get).c_str());
  std::printf("        return self._get(\"%s\")\n\n", get.Name.c_str());
  if (!put) return;
  const auto& value = put->Params.front();
  std::printf("    @%s.setter\n", get.Name.c_str());
  std::printf("    def %s(self, %s: %s) -> None:\n", get.Name.c_str(), value.Name.c_str(), PythonType(value.Type));
  std::printf("        self._put(\"%s\", %s)\n\n", get.Name.c_str(), value.Name.c_str());
}

void WriteClass(const platform::ClassDescription& c, const platform::InterfaceDescription& i) {
  std::printf("\nclass %s(Object):\n", c.Name.c_str());
  std::printf("    \"\"\"%s, with the interface %s (%s).\"\"\"\n\n", c.Help.c_str(), i.Name.c_str(), i.Help.c_str());
  std::printf("    PROGID = \"Vantor.%s\"\n", c.Name.c_str());
  std::printf("    CLSID = \"%s\"\n", platform::GuidToString(c.Clsid).c_str());
  std::printf("    IID = \"%s\"\n", platform::GuidToString(i.Iid).c_str());
  // Properties by lower-case name, so that a name in any case is read as one.
  std::printf("    _properties = frozenset({");
  const char* separator = "";
  for (const auto& m : i.Members) {
    if (m.Kind != MemberKind::PropertyGet) continue;
    std::string lower;
    for (char ch : m.Name) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    std::printf("%s\"%s\"", separator, lower.c_str());
    separator = ", ";
  }
  std::printf("})\n\n");

  std::map<DISPID, const MemberDescription*> puts;
  for (const auto& m : i.Members)
    if (m.Kind == MemberKind::PropertyPut) puts[m.Id] = &m;
  for (const auto& m : i.Members) {
    if (m.Kind == MemberKind::Method) WriteMethod(m);
    if (m.Kind == MemberKind::PropertyGet) WriteProperty(m, puts.count(m.Id) ? puts[m.Id] : nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generate_library_module <libvantor.so>\n");
    return 2;
  }
  platform::TypeLibraryDescription library;
  if (const HRESULT hr = platform::LoadTypeLibrary(argv[1], library); FAILED(hr)) {
    std::fprintf(stderr, "generate_library_module: no type library in %s (0x%08X)\n", argv[1],
                 static_cast<unsigned>(hr));
    return 1;
  }
  std::printf("# Generated by python/generate_library_module.cpp from the type library %s %u.%u\n",
              library.Name.c_str(), library.Major, library.Minor);
  std::printf("# (\"%s\"); do not edit: cmake --build build --target python-library-module\n", library.Help.c_str());
  std::printf("\"\"\"Vantor's classes as its type library describes them.\"\"\"\n\n");
  std::printf("from __future__ import annotations\n\nfrom typing import Any\n\nfrom ._object import Object\n\n");
  std::printf("# WriteMovie writes only when given this number.\nWRITE_GUARD = 0x%08X\n\n", kWriteMovieGuard);
  for (const auto& c : library.Classes) {
    for (const auto& i : library.Interfaces)
      if (i.Iid == c.DefaultInterface) WriteClass(c, i);
  }
  std::printf("\nCLASSES = (");
  for (const auto& c : library.Classes) std::printf("%s, ", c.Name.c_str());
  std::printf(")\n");
  return 0;
}
