// The servers that the add-service window offers.
#include "viewer/network/RecentServers.h"

#include "apps/viewer/ViewerFixture.h"

namespace vlclientui::test {
namespace {

class RecentServers : public ViewerFixture {
 protected:
  /// What the window offers, top first.
  QStringList offered() {
    QStringList entries;
    act([this] { action("AddServices").trigger(); });
    see("the services", [] { return QApplication::activeModalWidget() != nullptr; });
    act([&entries] {
      QWidget& shown = *QApplication::activeModalWidget();
      auto& servers = viewer::person::find<QComboBox>(shown, "uiTxtBoxServerName");
      for (int i = 0; i < servers.count(); ++i) entries += servers.itemText(i);
      entries += "typed: " + servers.currentText();
      viewer::person::press(shown, Qt::Key_Escape);
    });
    seeNoWindow();
    run();
    return entries;
  }
};

TEST_F(RecentServers, BeginWithTheOneThatIsPutFirstAndKeepTheOthers) {
  viewer::putServerFirst(*host_.platform, "/one");
  viewer::putServerFirst(*host_.platform, "/two");
  viewer::putServerFirst(*host_.platform, "/one");
  EXPECT_EQ(offered(), (QStringList{"/one", "/two", "127.0.0.1", "typed: /one"}));
}

TEST_F(RecentServers, ArePutFirstWithoutTheirSecrets) {
  viewer::putServerFirst(*host_.platform, "http://ann:hemlig@127.0.0.1:9/wcs?token=nyckel&map=a");
  EXPECT_EQ(offered().first(), "http://127.0.0.1:9/wcs?map=a");
}

TEST_F(RecentServers, StayAsTheyAreWhereTheirFileCannotBeWritten) {
  std::filesystem::create_directories(file("Documents"));
  std::ofstream(file("Documents") / "Ostrel") << "a file in the place of a folder";
  viewer::putServerFirst(*host_.platform, "/one");
  EXPECT_EQ(offered(), (QStringList{"127.0.0.1", "typed: 127.0.0.1"}));
}

}  // namespace
}  // namespace vlclientui::test
