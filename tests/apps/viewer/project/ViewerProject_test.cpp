// Projects and the session in the viewer's window.
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <fstream>
#include <sstream>

#include "apps/viewer/ViewerDocksFixture.h"
#include "client/mapping/MapSystem.h"
#include "viewer/list/ServiceList.h"
#include "viewer/network/RecentServers.h"
#include "viewer/project/ProjectDocument.h"

namespace vlclientui::test {
namespace {

namespace fs = std::filesystem;
using viewer::person::find;
using viewer::person::press;

constexpr const char* locked =
    "<Vorlane><ImageServiceProperties><MosaicMethod>LockRaster</MosaicMethod><LockImageID>1</LockImageID>"
    "</ImageServiceProperties></Vorlane>";

class ViewerProject : public ViewerDocksFixture {
 protected:
  [[nodiscard]] viewer::ServiceList& list() const {
    return find<viewer::ServiceList>(*window_, "ServiceList");
  }
  [[nodiscard]] const std::vector<viewer::ServiceListModel::Row>& rows() const {
    return window_->services().rows();
  }
  [[nodiscard]] QString told() const { return window_->statusBar()->currentMessage(); }
  void seeRead() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->services().isLoading(); }, 30'000));
    seeDrawn();
  }
  void makeWindow() {
    window_ = std::make_unique<viewer::ViewerWindow>(host_, home_.path());
    window_->resize(1400, 900);
  }
  void showWindow() {
    window_->show();
    window_->activateWindow();
    seeRead();
  }
  /// A window of the same home, as at the next start.
  void startAgain() {
    makeWindow();
    window_->keepSession();
    showWindow();
  }
  void makeMap() {
    pickSample("World/EGM96_Geoid");
    pickOverlaps();
    window_->drawWith(locked);
    seeDrawn();
    action("Opacity50").trigger();
    list().setCurrentIndex(list().model()->index(1, 0));
    action("ToggleVisible").trigger();
    list().setCurrentIndex(list().model()->index(0, 0));
    seeDrawn();
  }
  void expectMap() {
    ASSERT_EQ(rows().size(), 2U);
    EXPECT_EQ(rows()[0].reference, QString("ImageService://127.0.0.1/") + overlaps);
    EXPECT_EQ(rows()[0].shown.opacity, 0.5);
    EXPECT_FALSE(rows()[1].shown.isVisible);
    EXPECT_EQ(list().currentIndex().row(), 0);
    EXPECT_EQ(servicePropertiesAt("LockImageID"), "1");
    EXPECT_EQ(imageColor(), red);
    const auto view = map().view();
    EXPECT_TRUE(view.xMin > 7 && view.xMax < 10) << view.xMin << " " << view.xMax;
  }
  void saveAs(const std::string& name) {
    viewer::StepRunner steps;
    steps.act("save", [this] { action("SaveProjectAs").trigger(); });
    steps.see("the question for a file", [] { return window("Save the project").isVisible(); });
    steps.act("answer", [&] {
      QWidget& dialog = window("Save the project");
      viewer::person::typeInto(find<QLineEdit>(dialog, "fileNameEdit"),
                               QString::fromStdString(file(name).string()));
      press(dialog, Qt::Key_Return);
    });
    steps.see("that it is saved", [] { return QApplication::activeModalWidget() == nullptr; });
    ASSERT_EQ(steps.run(), 0);
  }
  void drop(const std::vector<fs::path>& files) {
    QMimeData data;
    QList<QUrl> addresses;
    for (const fs::path& each : files)
      addresses += QUrl::fromLocalFile(QString::fromStdString(each.string()));
    data.setUrls(addresses);
    QDragEnterEvent before({50, 50}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window_.get(), &before);
    EXPECT_TRUE(before.isAccepted());
    QDropEvent event({50, 50}, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window_.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    QCoreApplication::processEvents();
  }
};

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
  window_->openFile(file("plain.VLProject"));
  EXPECT_TRUE(map().frame().isInDegrees());
}

TEST_F(ViewerProject, SavesTheMapAndBringsItBack) {
  makeMap();
  saveAs("valley");
  EXPECT_EQ(window_->windowTitle(), "valley \u2013 Viewer");
  EXPECT_TRUE(fs::exists(file("valley.VLProject")));
  action("NewProject").trigger();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(window_->windowTitle(), "Viewer");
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
  drop({fs::path(samplesFolder()) / "World/EGM96_Geoid.tif",
        fs::path(samplesFolder()) / "Elevation/Terrain_30m.tif"});
  seeRead();
  EXPECT_EQ(rows().size(), 2U);
}

TEST_F(ViewerProject, OffersTheServicesOfAFolderThatIsDropped) {
  act([this] { drop({fs::path(samplesFolder()) / "World"}); });
  see("the services of the folder", [] {
    return find<QAbstractItemView>(*QApplication::activeModalWidget(), "").model()->rowCount() == 1;
  });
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
  see("its services",
      [] { return find<QAbstractItemView>(*QApplication::activeModalWidget(), "").model()->rowCount() > 2; });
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
  const fs::path session = file("session.VLProject");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(session); }, 10'000)) << "kept within ten seconds";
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
