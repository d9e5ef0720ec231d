// Prints everything the type library a server library carries says, one line per
// class, interface, member and parameter, so that a change to it shows as a diff
// against the list it is meant to carry.
//
//   list_type_library <library.so>

#include <cstdio>

#include "platform/runtime/TypeLibrary.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: list_type_library <library.so>\n");
    return 2;
  }
  platform::TypeLibraryDescription library;
  if (const HRESULT hr = platform::LoadTypeLibrary(argv[1], library); FAILED(hr)) {
    std::fprintf(stderr, "list_type_library: no type library in %s (0x%08X)\n", argv[1], static_cast<unsigned>(hr));
    return 1;
  }
  std::printf("library %s %s %u.%u \"%s\"\n", library.Name.c_str(), platform::GuidToString(library.Libid).c_str(),
              library.Major, library.Minor, library.Help.c_str());
  for (const auto& c : library.Classes) {
    std::printf("class %s %s default %s \"%s\"\n", c.Name.c_str(), platform::GuidToString(c.Clsid).c_str(),
                platform::GuidToString(c.DefaultInterface).c_str(), c.Help.c_str());
  }
  for (const auto& i : library.Interfaces) {
    std::printf("interface %s %s \"%s\"\n", i.Name.c_str(), platform::GuidToString(i.Iid).c_str(), i.Help.c_str());
    for (const auto& m : i.Members) {
      std::printf("  slot %u id %d kind %u %s \"%s\"\n", m.Slot, static_cast<int>(m.Id), static_cast<unsigned>(m.Kind),
                  m.Name.c_str(), m.Help.c_str());
      for (const auto& p : m.Params)
        std::printf("    %s type %u flags %u\n", p.Name.c_str(), static_cast<unsigned>(p.Type), p.Flags);
    }
  }
  return 0;
}
