// The window of connections, on real widgets and beside a real server of coverages.
#include "viewer/network/ConnectionsWindow.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "apps/viewer/ViewerFixture.h"
#include "servers/FaultProxy.h"
#include "servers/MapServer.h"

namespace vlclientui::test {
namespace {

using viewer::ConnectionEditor;
using viewer::ConnectionsWindow;
using viewer::person::choose;
using viewer::person::find;
using viewer::person::press;
using viewer::person::typeInto;

// The book of the process is opened once, and the homes of the tests come and go.
[[maybe_unused]] const bool isBookOpen = [] {
  static const TemporaryDataHome home;
  return client::ConnectionBook::shared().connections().empty();
}();

class ConnectionsWindowTest : public ViewerFixture {
 protected:
  ~ConnectionsWindowTest() override {
    for (const auto& connection : book().connections()) book().remove(connection.name);
  }

  static client::ConnectionBook& book() { return client::ConnectionBook::shared(); }
  static std::string written() {
    QFile file(QString::fromStdString(book().file().string()));
    static_cast<void>(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }
  static QWidget& connections() { return ViewerFixture::window("Connections"); }
  static QWidget& editor() {
    QWidget* const front = QApplication::activeModalWidget();
    if (qobject_cast<ConnectionEditor*>(front) == nullptr) throw viewer::person::Astray("there is no editor");
    return *front;
  }
  static QTreeWidget& list() { return find<QTreeWidget>(connections(), "Connections"); }
  static QString news() { return find<QLabel>(connections(), "ConnectionNews").text(); }
  static void fillIn(const char* box, const std::string& text) {
    typeInto(find<QLineEdit>(editor(), box), QString::fromStdString(text));
  }
  void open() {
    act([this] { action("Connections").trigger(); });
    see("the window", isInFront);
  }
  /// As a window manager does when the window before it has gone.
  static bool isInFront() {
    connections().activateWindow();
    return connections().isActiveWindow();
  }
  void seeEditor() {
    see("the editor", [] { return editor().isVisible(); });
  }
  void addByHand(const std::string& address, const std::string& password) {
    act([] { click(connections(), "AddConnection"); });
    seeEditor();
    act([=] {
      fillIn("ConnectionName", "Home");
      fillIn("ConnectionAddress", address);
      choose(find<QComboBox>(editor(), "ConnectionSignIn"), "User and password");
      fillIn("ConnectionUser", "ann");
      fillIn("ConnectionSecret", password);
      choose(find<QComboBox>(editor(), "ConnectionKeeping"), "In a file");
      keepPicture(editor(), "connection-editor");
      click(editor(), "SaveConnection");
    });
    see("the list again", [] { return isInFront() && list().topLevelItemCount() == 1; });
  }
  void close() {
    act([] { press(connections(), Qt::Key_Escape); });
    seeNoWindow();
  }

  FaultProxy proxy_{MapServer::shared().address().substr(7)};
};

TEST_F(ConnectionsWindowTest, AddsAConnectionTriesItAndRemovesIt) {
  proxy_.always("wants=basic:ann:hemlig-ord");
  open();
  addByHand(proxy_.address("/wcs"), "hemlig-ord");
  act([] {
    EXPECT_EQ(list().topLevelItem(0)->text(0), "Home");
    EXPECT_EQ(list().topLevelItem(0)->text(2), "user ann");
    EXPECT_TRUE(news().contains("The password is kept in the file")) << news().toStdString();
    EXPECT_NE(written().find("hemlig-ord"), std::string::npos);
    keepPicture(connections(), "connections");
    click(connections(), "TryConnection");
  });
  see("the answer", [] { return news() == "The server answers, with 7 services."; });
  act([] { click(connections(), "RemoveConnection"); });
  see("the question", [] { return window("Remove connection").isActiveWindow(); });
  act([] { press(window("Remove connection"), Qt::Key_Y); });
  see("the empty list", [] { return isInFront() && list().topLevelItemCount() == 0; });
  close();
  run();
  EXPECT_TRUE(book().connections().empty());
}

TEST_F(ConnectionsWindowTest, TellsWhyATrialFailsAndChangesThePassword) {
  proxy_.always("wants=basic:ann:hemlig-ord");
  open();
  addByHand(proxy_.address("/wcs"), "fel-ord");
  act([] { click(connections(), "TryConnection"); });
  see("the reason", [] { return news().contains("status 401"); });
  act([] {
    EXPECT_FALSE(news().contains("fel-ord"));
    press(list(), Qt::Key_Return);
  });
  seeEditor();
  act([] {
    EXPECT_EQ(find<QLineEdit>(editor(), "ConnectionSecret").placeholderText(), "unchanged");
    EXPECT_EQ(find<QLineEdit>(editor(), "ConnectionSecret").text(), "");
    fillIn("ConnectionSecret", "hemlig-ord");
    press(editor(), Qt::Key_Return);
  });
  see("the list again", isInFront);
  act([] { click(connections(), "TryConnection"); });
  see("the answer", [] { return news() == "The server answers, with 7 services."; });
  close();
  run();
}

TEST_F(ConnectionsWindowTest, GivesATrialUpThatHangs) {
  proxy_.always("hang");
  open();
  addByHand(proxy_.address("/wcs"), "hemlig-ord");
  act([] {
    click(connections(), "TryConnection");
    EXPECT_TRUE(find<QProgressBar>(connections(), "").isVisible());
    EXPECT_FALSE(find<QPushButton>(connections(), "TryConnection").isEnabled());
  });
  act([] { click(connections(), "CancelTrial"); });
  see("that it is given up", [] { return news() == "The trial was given up."; });
  act([] {
    EXPECT_TRUE(find<QPushButton>(connections(), "TryConnection").isEnabled());
    click(connections(), "TryConnection");
  });
  close();
  run();
}

TEST_F(ConnectionsWindowTest, TakesAPasswordOutOfAnAddressAsSoonAsItIsLeft) {
  open();
  act([] { click(connections(), "AddConnection"); });
  seeEditor();
  act([] {
    fillIn("ConnectionAddress", "https://eva:nyckel@maps.example/wcs");
    press(editor(), Qt::Key_Tab);
    EXPECT_EQ(find<QLineEdit>(editor(), "ConnectionAddress").text(), "https://maps.example/wcs");
    EXPECT_EQ(find<QLineEdit>(editor(), "ConnectionUser").text(), "eva");
    auto& secret = find<QLineEdit>(editor(), "ConnectionSecret");
    EXPECT_EQ(secret.text(), "nyckel");
    EXPECT_EQ(secret.echoMode(), QLineEdit::Password);
    click(editor(), "SaveConnection");
    EXPECT_EQ(find<QLabel>(editor(), "ConnectionProblem").text(), "A connection needs a name.");
    fillIn("ConnectionName", "Eva");
    EXPECT_FALSE(editor().findChild<QLabel*>("ConnectionProblem")->isVisible());
    press(editor(), Qt::Key_Escape);
  });
  see("the list again", isInFront);
  close();
  run();
  EXPECT_TRUE(book().connections().empty());
}

TEST_F(ConnectionsWindowTest, LeavesNoSecretOfAServerThatIsTypedInTheViewer) {
  proxy_.always("wants=basic:ann:hemlig-ord");
  const std::string typed = "http://ann:hemlig-ord@" + proxy_.place() + "/wcs";
  act([this] { action("AddServices").trigger(); });
  see("the services", [] { return listedServices().model()->rowCount() > 0; });
  act([typed] {
    auto& servers = find<QComboBox>(*QApplication::activeModalWidget(), "uiTxtBoxServerName");
    typeInto(*servers.lineEdit(), QString::fromStdString(typed));
    press(*servers.lineEdit(), Qt::Key_Return);
  });
  see("the folders of the server", [] { return listedServices().model()->rowCount() == 4; });
  act([this] {
    auto& servers = find<QComboBox>(*QApplication::activeModalWidget(), "uiTxtBoxServerName");
    EXPECT_EQ(servers.currentText().toStdString(), proxy_.address("/wcs"));
    EXPECT_EQ(servers.itemText(0).toStdString(), proxy_.address("/wcs"));
    viewer::person::doubleClickRow(listedServices(), 3);
  });
  see("the services of a folder", [] { return listedServices().model()->rowCount() == 1; });
  act([] { viewer::person::doubleClickRow(listedServices(), 0); });
  act([] { click(*QApplication::activeModalWidget(), "uibtnok"); });
  see("the service in the list", [this] { return window_->services().rowCount() == 1; });
  seeNoWindow();
  run();
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return !window_->services().isLoading() && !window_->isDrawing(); }, 30'000));
  const std::string reference = "ImageService://" + proxy_.address("/wcs") + "/World/EGM96_Geoid";
  EXPECT_EQ(window_->services().rows().front().reference.toStdString(), reference);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ostringstream text;
    text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    EXPECT_EQ(text.str().find("hemlig-ord"), std::string::npos) << entry.path();
  }
  EXPECT_GE(files, 2) << "the settings and the selected services";
}

TEST_F(ConnectionsWindowTest, TellsThatTheFileIsDamaged) {
  book().save({{"Home", "https://maps.example", {}, {}, {}, "Authorization", {}}, {}, {}, ""});
  const std::string sound = written();
  QFile file(QString::fromStdString(book().file().string()));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{");
  file.close();
  open();
  act([] {
    EXPECT_TRUE(news().contains("is damaged")) << news().toStdString();
    EXPECT_FALSE(find<QPushButton>(connections(), "EditConnection").isEnabled());
  });
  close();
  run();
  EXPECT_EQ(written(), "{");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(sound));
}

}  // namespace
}  // namespace vlclientui::test
