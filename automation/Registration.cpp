/*
 * Writes and removes each class's registry keys through the platform registry calls, stopping at
 * the first failing step and returning its result.
 */
#include "automation/Registration.h"

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Registry.h"

namespace vantor {

const VersionInfo kVersionInfo = {"1, 0, 0, 1", "1, 0, 0, 1", "vantor Module", "vantor Module",
                                  "vantor",     "libvantor.so", "vantor",       true};

const std::vector<RegistrationScript>& RegistrationScripts() {
  // Built once on the first call and kept for the process's life.
  static const std::vector<RegistrationScript> scripts = {
      {"swfMovie", CLSID_swfMovie, "Vantor.swfMovie.1", "Vantor.swfMovie", "swfMovie Class"},
      {"swfObject", CLSID_swfObject, "Vantor.swfObject.1", "Vantor.swfObject", "swfObject Class"},
      {"swfAction", CLSID_swfAction, "Vantor.swfAction.1", "Vantor.swfAction", "swfAction Class"},
  };
  return scripts;
}

HRESULT Register(const RegistrationScript& script, const std::string& libraryPath) {
  using platform::RegCreateKey;
  using platform::RegSetValue;
  // The class identifier string names the class key and is also the value both programmatic
  // identifiers point to.
  const std::string clsid = platform::GuidToString(script.Clsid);
  const std::string classKey = std::string("CLSID\\") + clsid;
  const std::string versioned = script.VersionedProgId;
  const std::string independent = script.ProgId;
  // Each step runs only while every earlier one succeeded, so a failure leaves the keys already
  // written in place and returns that failure's code.
  HRESULT hr = RegSetValue(versioned, "", script.Description);
  if (SUCCEEDED(hr)) hr = RegSetValue(versioned + "\\CLSID", "", clsid);
  if (SUCCEEDED(hr)) hr = RegSetValue(independent, "", script.Description);
  if (SUCCEEDED(hr)) hr = RegSetValue(independent + "\\CLSID", "", clsid);
  // CurVer links the version-independent identifier to the versioned one, for example
  // Vantor.swfMovie to Vantor.swfMovie.1.
  if (SUCCEEDED(hr)) hr = RegSetValue(independent + "\\CurVer", "", versioned);
  if (SUCCEEDED(hr)) hr = RegSetValue(classKey, "", script.Description);
  if (SUCCEEDED(hr)) hr = RegSetValue(classKey + "\\ProgID", "", versioned);
  if (SUCCEEDED(hr)) hr = RegSetValue(classKey + "\\VersionIndependentProgID", "", independent);
  // Programmable is created as a key with no value.
  if (SUCCEEDED(hr)) hr = RegCreateKey(classKey + "\\Programmable");
  if (SUCCEEDED(hr)) hr = RegSetValue(classKey + "\\InprocServer32", "", libraryPath);
  // ThreadingModel is a named value under the same InprocServer32 key whose default value is the
  // path.
  if (SUCCEEDED(hr)) hr = RegSetValue(classKey + "\\InprocServer32", "ThreadingModel", "Apartment");
  // TypeLib names the library whose type library DllRegisterServer registers after all the
  // classes.
  if (SUCCEEDED(hr)) hr = RegSetValue(classKey + "\\TypeLib", "", platform::GuidToString(LIBID_VANTORLib));
  return hr;
}

HRESULT Unregister(const RegistrationScript& script) {
  // Deletion runs in order (the versioned identifier, then the independent one, then the class
  // key) and stops at the first failure.
  HRESULT hr = platform::RegDeleteTree(script.VersionedProgId);
  if (SUCCEEDED(hr)) hr = platform::RegDeleteTree(script.ProgId);
  if (SUCCEEDED(hr)) hr = platform::RegDeleteTree(std::string("CLSID\\") + platform::GuidToString(script.Clsid));
  return hr;
}

}  // namespace vantor
