// Projects and the session in the viewer's window.
#include <QMenu>
#include <fstream>
#include <sstream>

#include "apps/viewer/ViewerProjectFixture.h"
#include "client/mapping/MapSystem.h"
#include "viewer/network/RecentServers.h"
#include "viewer/project/ProjectDocument.h"

namespace vlclientui::test {
namespace {

using viewer::person::find;
using viewer::person::press;

class ViewerProject : public ViewerProjectFixture {};

/// Its map in systems of coordinates.
class ViewerProjectInSystems : public ViewerProject {
 protected:
  /// A view that is no round one.
  void makeSwissMap() {
    pickOverlaps();
    map().setSystem(*client::mapSystemOf("EPSG:2056"));
    map().showExtent({7.0, 46.0, 9.0, 47.5});
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Right, Qt::Key_Down}) press(map(), key);
    seeDrawn();
    kept_ = map().frame().area();
  }
  void expectView() {
    const client::Bounds shown = map().frame().area();
    const double near = map().frame().pixel() / 100;
    EXPECT_NEAR(shown.xMin, kept_.xMin, near);
    EXPECT_NEAR(shown.yMin, kept_.yMin, near);
    EXPECT_NEAR(shown.xMax, kept_.xMax, near);
    EXPECT_NEAR(shown.yMax, kept_.yMax, near);
  }
  void expectSwissMap() {
    EXPECT_EQ(map().frame().system().id, "EPSG:2056");
    expectView();
    EXPECT_EQ(choice(), "SystemByCode");
  }
  /// What the menu has checked.
  [[nodiscard]] std::string choice() const {
    auto* const menu = window_->findChild<QMenu*>("CoordinateSystem");
    emit menu->aboutToShow();
    for (const QAction* entry : menu->actions())
      if (entry->isChecked()) return entry->objectName().toStdString();
    return {};
  }
  void write(const std::string& name, const std::string& system) const {
    std::ofstream(file(name)) << "<VLProject Version='1'><Map System='" << system
                              << "'><View XMin='7' YMin='46' XMax='9' YMax='47'/>"
                                 "<Area XMin='1' YMin='1' XMax='2' YMax='2'/></Map><Services/></VLProject>";
  }
  void expectDegrees() {
    EXPECT_TRUE(map().frame().isInDegrees());
    EXPECT_EQ(choice(), "SystemDegrees");
    EXPECT_NEAR(map().frame().middle().x, 8, 1e-6);
    EXPECT_NEAR(map().frame().middle().y, 46.5, 1e-6);
  }

  client::Bounds kept_;
};

TEST_F(ViewerProjectInSystems, OpensAtTheSameViewInANewWindow) {
  makeWindow();
  showWindow();
  makeSwissMap();
  saveAs("swiss");
  makeWindow();
  window_->openFile(file("swiss.VLProject"));
  showWindow();
  expectSwissMap();
  keepPicture(*window_, "project-swiss");
}

TEST_F(ViewerProjectInSystems, ComesBackWithTheLastSession) {
  startAgain();
  makeSwissMap();
  window_->close();
  startAgain();
  expectSwissMap();
}

TEST_F(ViewerProjectInSystems, ComesBackInThatOfTheFirstService) {
  startAgain();
  pickOverlaps();
  action("SystemOfFirst").trigger();
  seeDrawn();
  kept_ = map().frame().area();
  const client::MapSystem system = map().frame().system();
  const std::string chosen = choice();
  window_->close();
  startAgain();
  EXPECT_EQ(map().frame().system(), system);
  EXPECT_EQ(choice(), chosen);
  expectView();
}

TEST_F(ViewerProjectInSystems, ThatAreUnknownIsToldAndShownInDegrees) {
  makeSwissMap();
  write("odd.VLProject", "EPSG:1");
  act([this] { window_->openFile(file("odd.VLProject")); });
  answerUnsaved(QMessageBox::Discard);
  seeMessage("Project", "\"EPSG:1\" is no coordinate system of a map");
  seeNoWindow();
  run();
  expectDegrees();
}

TEST_F(ViewerProjectInSystems, ThatAreUnknownInTheLastSessionIsToldToo) {
  write("session.VLProject", "EPSG:1");
  act([this] { startAgain(); });
  seeMessage("Project", "\"EPSG:1\" is no coordinate system of a map");
  seeNoWindow();
  run();
  expectDegrees();
}

TEST_F(ViewerProjectInSystems, WithoutOneIsShownInDegrees) {
  makeSwissMap();
  write("plain.VLProject", "");
  act([this] { window_->openFile(file("plain.VLProject")); });
  answerUnsaved(QMessageBox::Discard);
  run();
  EXPECT_TRUE(map().frame().isInDegrees());
}

TEST_F(ViewerProject, SavesTheMapAndBringsItBack) {
  makeMap();
  saveAs("valley");
  EXPECT_EQ(window_->windowTitle(), "valley[*] \u2013 Viewer");
  EXPECT_TRUE(std::filesystem::exists(file("valley.VLProject")));
  action("NewProject").trigger();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(window_->windowTitle(), "Viewer[*]");
  window_->openFile(file("valley.VLProject"));
  seeRead();
  expectMap();
  keepPicture(*window_, "project-opened");
}

TEST_F(ViewerProject, OffersRecentOnes) {
  makeMap();
  saveAs("valley.VLProject");
  action("NewProject").trigger();
  auto* const menu = window_->findChild<QMenu*>("RecentProjects");
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 1);
  menu->actions().front()->trigger();
  seeRead();
  expectMap();
}

TEST_F(ViewerProject, KeepsWhatIsMissingInTheListAndTellsIt) {
  std::ofstream(file("p.VLProject"))
      << "<VLProject Version='1'><Services><Service Reference='/gone/a.tif' Name='Gone' "
         "Opacity='1'/><Service Reference='ImageService://127.0.0.1/World/EGM96_Geoid' "
         "Opacity='1'/></Services></VLProject>";
  drop({file("p.VLProject")});
  seeRead();
  ASSERT_EQ(rows().size(), 2U);
  EXPECT_EQ(rows()[0].state, viewer::ServiceListModel::State::Unreadable);
  EXPECT_EQ(rows()[0].name(), "Gone");
  EXPECT_EQ(told(), "1 service of the project cannot be read; it stays in the list");
}

TEST_F(ViewerProject, ThatIsNoneIsToldAndChangesNothing) {
  pickSample("World/EGM96_Geoid");
  std::ofstream(file("bad.VLProject")) << "<Other/>";
  act([this] { window_->openFile(file("bad.VLProject")); });
  seeMessage("Project", "it holds no VLProject");
  run();
  EXPECT_EQ(rows().size(), 1U);
}

TEST_F(ViewerProject, TakesFilesThatAreDroppedOnTheWindow) {
  drop({std::filesystem::path(samplesFolder()) / "World/EGM96_Geoid.tif",
        std::filesystem::path(samplesFolder()) / "Elevation/Terrain_30m.tif"});
  seeRead();
  EXPECT_EQ(rows().size(), 2U);
}

TEST_F(ViewerProject, OffersTheServicesOfAFolderThatIsDropped) {
  act([this] { drop({std::filesystem::path(samplesFolder()) / "World"}); });
  see("the services of the folder", [] { return listedServices().model()->rowCount() == 1; });
  act([] { press(*QApplication::activeModalWidget(), Qt::Key_Escape); });
  seeNoWindow();
  run();
}

TEST_F(ViewerProject, OffersRecentServers) {
  viewer::putServerFirst(*host_.platform, samplesFolder());
  auto* const menu = window_->findChild<QMenu*>("RecentServers");
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().front()->text().toStdString(), samplesFolder());
  act([menu] { menu->actions().front()->trigger(); });
  see("its services", [] { return listedServices().model()->rowCount() > 2; });
  act([] { press(*QApplication::activeModalWidget(), Qt::Key_Escape); });
  seeNoWindow();
  run();
}

TEST_F(ViewerProject, OfTheLastSessionComesBack) {
  startAgain();
  EXPECT_TRUE(rows().empty());
  makeMap();
  window_->close();
  startAgain();
  expectMap();
}

TEST_F(ViewerProject, OfTheLastSessionComesBackAlsoWithoutAnEnd) {
  startAgain();
  makeMap();
  const std::filesystem::path session = file("session.VLProject");
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(session); }, 10'000))
      << "kept within ten seconds";
  EXPECT_EQ(viewer::openProject(*host_.platform->xml, session).services.size(), 2U);
}

TEST_F(ViewerProject, OfTheLastSessionHoldsNoSecret) {
  startAgain();
  pick("ImageService://http://ann:hemlig-ord@127.0.0.1:9/wcs/A");
  pick("ImageService://http://127.0.0.1:9/wcs?token=geheim/A");
  window_->close();
  std::ostringstream text;
  text << std::ifstream(file("session.VLProject")).rdbuf();
  EXPECT_NE(text.str().find("127.0.0.1:9"), std::string::npos);
  for (const char* secret : {"hemlig-ord", "geheim"})
    EXPECT_EQ(text.str().find(secret), std::string::npos) << text.str();
}

}  // namespace
}  // namespace vlclientui::test
