/*
 * Checks how Vantor classes are found and created through registry files and the regsvr tool. The
 * fixture points VANTOR_REGISTRY and VANTOR_SYSTEM_REGISTRY at a user file and a machine file in a
 * temporary folder. It registers the library into them by running regsvr as a shell command and
 * can rewrite the registered path to name a library that is missing or unusable. Tests then create
 * objects or run regsvr again, checking the HRESULT, the exit status and the reasons given.
 * TearDown restores the saved user registry and drops the machine one.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Registry.h"
#include "tests/support/Creation.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"

using namespace swftest;

namespace {

// A user's and a machine's registry file of the test's own.
class Creation : public ::testing::Test {
 protected:
  // Set before any registration, so regsvr and object creation read only this test's files.
  void SetUp() override {
    setenv("VANTOR_REGISTRY", user_.c_str(), 1);
    setenv("VANTOR_SYSTEM_REGISTRY", machine_.c_str(), 1);
  }
  void TearDown() override {
    setenv("VANTOR_REGISTRY", saved_.c_str(), 1);
    unsetenv("VANTOR_SYSTEM_REGISTRY");
  }

  struct Outcome {
    int status = -1;
    std::string out, err;
  };
  // Runs regsvr through the shell with stdout and stderr redirected to files. It returns the exit
  // code, or -1 if the tool did not exit normally, together with both outputs.
  Outcome Regsvr(const std::string& arguments) {
    const std::string command = std::string(REGSVR_TOOL) + " " + arguments + " > " + dir_.File("out.txt") + " 2> " +
                                dir_.File("err.txt");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContents(dir_.File("out.txt")),
            FileContents(dir_.File("err.txt"))};
  }

  // Registers Vantor into `registry`, then makes its entries name `library` instead,
  // as a registration of a library since removed looks.
  void RegisterAs(const std::string& registry, const std::string& library) {
    ASSERT_EQ(Regsvr(std::string(registry == machine_ ? "--system " : "") + VANTOR_LIBRARY).status, 0);
    std::string text = FileContents(registry);
    const std::string real = std::filesystem::canonical(VANTOR_LIBRARY).string();
    // The search resumes after the text just inserted, so a replacement that itself contains the
    // real path is not matched again.
    for (size_t at = text.find(real); at != std::string::npos; at = text.find(real, at + library.size())) {
      text.replace(at, real.size(), library);
    }
    std::ofstream(registry) << text;
  }

  // Read when the fixture is built, before SetUp changes the variable, so TearDown can put it
  // back.
  const std::string saved_ = std::getenv("VANTOR_REGISTRY");
  TempDir dir_;
  const std::string user_ = dir_.File("user.reg");
  const std::string machine_ = dir_.File("machine.reg");
  // A path inside a folder that is never created, standing for a removed library.
  const std::string gone_ = dir_.File("gone/libvantor.so");
};

TEST_F(Creation, AnUnknownIdentifierNamesTheRegistryFilesConsulted) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Vantor.swfNothing", &clsid), CO_E_CLASSSTRING);
  const std::string text = LastErrorText();
  EXPECT_NE(text.find("\"Vantor.swfNothing\""), std::string::npos) << text;
  // The message lists the user file first, then the machine file.
  EXPECT_NE(text.find(user_ + ", " + machine_), std::string::npos) << text;

  void* factory = nullptr;
  // Asking for the class object directly gives a reason that names the CLSID and the user file.
  EXPECT_EQ(CoGetClassObject(CLSID_swfMovie, CLSCTX_INPROC_SERVER, IID_IClassFactory, &factory), REGDB_E_CLASSNOTREG);
  EXPECT_NE(LastErrorText().find(platform::GuidToString(CLSID_swfMovie) + " is not registered in " + user_),
            std::string::npos);
}

TEST_F(Creation, ALibraryThatCannotBeUsedSaysWhy) {
  const struct {
    std::string library;
    HRESULT hr;
    std::string says;
  } cases[] = {
      {gone_, CO_E_DLLNOTFOUND, gone_ + ": cannot open shared object file: No such file or directory"},
      {"libc.so.6", CO_E_ERRORINDLL, "libc.so.6 has no entry point DllGetClassObject"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    RegisterAs(user_, c.library);
    HRESULT hr = S_OK;
    EXPECT_FALSE(Create<IUnknown>(u"Vantor.swfMovie", IID_IUnknown, &hr));
    EXPECT_EQ(hr, c.hr);
    const std::string text = LastErrorText();
    EXPECT_NE(text.find(c.says + " (registered in " + user_ + ")"), std::string::npos) << text;
  }
}

TEST_F(Creation, AUsersRegistrationOfAGoneLibraryGivesWayToTheMachines) {
  RegisterAs(user_, gone_);
  // The machine file names the real library, so creation falls back to it after the user entry
  // fails.
  RegisterAs(machine_, std::filesystem::canonical(VANTOR_LIBRARY).string());
  HRESULT hr = E_FAIL;
  EXPECT_TRUE(Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie, &hr));
  EXPECT_EQ(hr, S_OK);

  // Both gone: each failure is told.
  const std::string alsoGone = dir_.File("old/libvantor.so");
  RegisterAs(machine_, alsoGone);
  EXPECT_FALSE(Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie, &hr));
  EXPECT_EQ(hr, CO_E_DLLNOTFOUND);
  const std::string text = LastErrorText();
  const size_t user = text.find(gone_ + ": cannot open shared object file");
  const size_t machine = text.find(alsoGone + ": cannot open shared object file");
  EXPECT_NE(user, std::string::npos) << text;
  EXPECT_NE(machine, std::string::npos) << text;
  // The reasons appear in lookup order, user before machine.
  EXPECT_LT(user, machine);
}

TEST_F(Creation, UnregisteringAGoneLibraryRemovesWhatNamesIt) {
  RegisterAs(user_, gone_);
  // An entry unrelated to the gone library, which unregistering must keep.
  std::ofstream(user_, std::ios::app) << "[Other.Class\\CLSID]\n@=\"{00000000-0000-0000-0000-000000000001}\"\n";
  const Outcome removed = Regsvr("-u " + gone_);
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_NE(removed.out.find(gone_ + " does not exist"), std::string::npos) << removed.out;
  EXPECT_NE(removed.out.find("Vantor.swfMovie.1"), std::string::npos) << removed.out;
  // The ProgIDs, the class, the type library and the interface keys must all be gone.
  for (const std::string& key :
       {std::string("Vantor.swfMovie"), std::string("Vantor.swfAction.1"), "CLSID\\" + platform::GuidToString(CLSID_swfObject),
        "TypeLib\\" + platform::GuidToString(LIBID_VANTORLib), "Interface\\" + platform::GuidToString(IID_IswfMovie)}) {
    EXPECT_FALSE(platform::RegKeyExists(key)) << key;
  }
  EXPECT_TRUE(platform::RegKeyExists("Other.Class\\CLSID"));

  // With nothing left naming the library, a second run fails with status 1 and says so.
  const Outcome again = Regsvr("-u " + gone_);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("nothing in " + user_ + " names it"), std::string::npos) << again.err;
}

TEST_F(Creation, RegsvrAnswersHelpAndVersionOnStandardOutput) {
  const struct {
    std::string arguments;
    int status;
    std::string out, err;
  } cases[] = {
      {"--help", 0, "usage: regsvr [-u] [--system] <library>", ""},
      {"--version", 0, "regsvr " VANTOR_VERSION "\n", ""},
      {"", 2, "", "usage: regsvr"},
      {"-u", 2, "", "usage: regsvr"},
      {"--frobnicate " VANTOR_LIBRARY, 2, "", "usage: regsvr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = Regsvr(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    // rfind at position 0 checks for a prefix. The empty() checks ensure that a stream expected to
    // be empty is empty and that one expected to say something is not.
    EXPECT_EQ(outcome.out.rfind(c.out, 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.out.empty(), c.out.empty());
    EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.err.empty(), c.err.empty());
  }
}

}  // namespace
