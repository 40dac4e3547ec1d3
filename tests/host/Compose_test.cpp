// The ready-made platforms, used as a host uses them: with this library and no adapter of its own.

#include "host/Compose.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "client/facade/CatalogueServerClient.h"
#include "contracts/RuntimeFailure.h"
#include "frame/General.h"
#include "frame/ThreadState.h"
#include "host/RunDialogs.h"
#include "host/Services.h"
#include "library/ClassFactory.h"
#include "selection/FirstServers.h"
#include "selection/ImageServicesDialogInterfaces.h"
#include "support/TestFolders.h"

namespace vlclientui::host {
namespace {

namespace fs = std::filesystem;

/// A home folder of the test's own, so that the user's settings stay as they are.
class ComposedHostTest : public testing::Test {
 protected:
  ComposedHostTest() {
    std::string pattern = (fs::temp_directory_path() / "vlclientui-host-XXXXXX").string();
    home = mkdtemp(pattern.data());
    setenv("HOME", home.c_str(), 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "VLCLIENTUI_CATALOGUE"}) {
      unsetenv(variable);
    }
    setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
    options.home = sourceFolder();
  }
  ~ComposedHostTest() override {
    setPlatform(nullptr);
    fs::remove_all(home);
  }

  fs::path home;
  HostOptions options;
};

TEST_F(ComposedHostTest, HasEveryAdapter) {
  const ComposedHost composed = start(composeHeadlessPlatform(options));
  EXPECT_TRUE(hasPlatform());
  EXPECT_EQ(&currentPlatform(), composed.platform.get());
}

TEST_F(ComposedHostTest, RefusesAPlatformThatLacksAnAdapter) {
  ComposedHost composed = composeHeadlessPlatform(options);
  auto parts = std::make_shared<Platform>(*composed.platform);
  parts->xml = nullptr;
  composed.platform = parts;
  EXPECT_THROW(start(composed), RuntimeFailure);
  EXPECT_FALSE(hasPlatform());
}

TEST_F(ComposedHostTest, FindsTheDefinitionsOfItsHome) {
  const ComposedHost composed = start(composeHeadlessPlatform(options));
  EXPECT_TRUE(FileExist(GetInstallFolder(installFolder::definitions) + "VLClient.XADef"));
  EXPECT_TRUE(FileExist(GetInstallFolder(installFolder::definitions) + "VLClient.Xfdef"));
}

TEST_F(ComposedHostTest, FailsClearlyWithoutDefinitions) {
  options.home = home;
  const ComposedHost composed = start(composeHeadlessPlatform(options));
  const auto dialog = queryInterface<IImageServicesDialog>(createObject("ImageServicesDialog"));
  EXPECT_EQ(dialog->Init("", nullptr), boolean16False);
  EXPECT_TRUE(dialog->Status().ends_with("VLClient.XADef' does not exist."));
}

TEST_F(ComposedHostTest, RunsTheDialogOverTheSamples) {
  const ComposedHost composed = start(composeHeadlessPlatform(options));
  const auto dialog = queryInterface<IOVLImageServicesDialog>(createObject("ImageServicesDialog"));
  ASSERT_EQ(dialog->Init("", std::make_shared<client::OVLCatalogueServerClient>(composed.catalogue)),
            boolean16True);
  EXPECT_EQ(dialog->ShowDialog(), boolean16True);
  EXPECT_EQ(dialog->GetSelectedServices(), "");
  EXPECT_TRUE(fs::is_directory(home / "Documents" / "Ostrel" / "Vor Lane"));
}

TEST_F(ComposedHostTest, TellsWithWhichServersAWindowOfServicesBegins) {
  const ComposedHost composed = start(composeHeadlessPlatform(options));
  const ServersInPlace servers({"maps.example", "https://ann:hush@maps.example/wcs"});
  EXPECT_EQ(beginningOfServices("<e/>"),
            (std::vector<std::string>{"extent", "<e/>", "servers",
                                      "maps.example\nhttps://maps.example/wcs\n127.0.0.1"}));
}

TEST_F(ComposedHostTest, ServesTheFolderThatTheHostNames) {
  options.catalogue = home;
  const ComposedHost composed = start(composeHeadlessPlatform(options));
  client::OVLCatalogueServerClient serverClient(composed.catalogue);
  const std::string answer = serverClient.GetServerInfo(serverInfoRequest("localhost"));
  EXPECT_TRUE(readServices(*composed.platform->xml, answer).empty());
}

TEST_F(ComposedHostTest, NamesACatalogueThatIsNoFolder) {
  const auto failureOf = [](const HostOptions& wanted) {
    try {
      static_cast<void>(composeHeadlessPlatform(wanted));
    } catch (const RuntimeFailure& failure) {
      return failure.description();
    }
    return std::string();
  };
  setenv("VLCLIENTUI_CATALOGUE", "/no/such/folder", 1);
  EXPECT_EQ(failureOf(options), "The catalogue '/no/such/folder' is no folder");
  options.catalogue = home;
  EXPECT_EQ(failureOf(options), "");
  unsetenv("VLCLIENTUI_CATALOGUE");
  options.catalogue = home / "missing";
  EXPECT_EQ(failureOf(options), "The catalogue '" + (home / "missing").string() + "' is no folder");
}

TEST(ServiceReference, IsMadeOfServerAndName) {
  EXPECT_EQ(serviceReference("127.0.0.1", "World/Geoid"), "ImageService://127.0.0.1/World/Geoid");
  EXPECT_EQ(serviceReference("/data/imagery", "Geoid"), "ImageService:///data/imagery/Geoid");
  EXPECT_EQ(serviceReference("/data/imagery/", "Geoid"), "ImageService:///data/imagery/Geoid");
}

TEST_F(ComposedHostTest, WritesNumbersUnderTheLocaleThatTheHostNames) {
  options.locale = "de_DE.UTF-8";
  EXPECT_EQ(composeHeadlessPlatform(options).platform->system->localeFormat().decimalSeparator, ",");
}

TEST_F(ComposedHostTest, ReadsAnswersThatAreNoListsAsFailures) {
  const ComposedHost composed = composeHeadlessPlatform(options);
  EXPECT_THROW(static_cast<void>(readServices(*composed.platform->xml, "no document")), RuntimeFailure);
  EXPECT_THROW(static_cast<void>(readServices(*composed.platform->xml, "<Vorlane/>")), RuntimeFailure);
}

}  // namespace
}  // namespace vlclientui::host
