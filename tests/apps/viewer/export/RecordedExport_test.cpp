// An export that a person made in the window, made again by its job and by its recording.
#include <QFileDialog>
#include <QLineEdit>
#include <fstream>
#include <iterator>

#include "apps/viewer/ViewerFixture.h"
#include "support/TestFolders.h"
#include "viewer/window/RunRecording.h"

namespace vlclientui::test {
namespace {

namespace fs = std::filesystem;
using viewer::person::choose;
using viewer::person::find;

class RecordedExport : public ViewerFixture {
 protected:
  [[nodiscard]] static std::string bytesOf(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
  }
  [[nodiscard]] viewer::RunRecording& recording() const {
    return *window_->findChild<viewer::RunRecording*>("RecordRun");
  }
  /// In a file dialog that stands.
  void save(const QString& title, const std::string& name) {
    see("the file dialog", [title] { return window(title).isVisible(); });
    act([this, title, name] {
      auto& dialog = dynamic_cast<QFileDialog&>(window(title));
      dialog.selectFile(QString::fromStdString(file(name).string()));
      find<QLineEdit>(dialog, "fileNameEdit").setText(QString::fromStdString(file(name).string()));
      keepPicture(dialog, "save-" + QString::fromStdString(name));
      viewer::person::press(find<QLineEdit>(dialog, "fileNameEdit"), Qt::Key_Return);
    });
    seeNoWindowNamed(title);
  }
  void seeNoWindowNamed(const QString& title) {
    see("it close", [title] {
      const auto all = QApplication::topLevelWidgets();
      return std::ranges::none_of(
          all, [&](const QWidget* each) { return each->isVisible() && each->windowTitle() == title; });
    });
  }
  /// Types an address with secrets while it is recorded, and closes the window.
  void recordAnAddress() {
    act([this] { recording().trigger(); });
    openExport();
    act([] { fill("uiTxtFileName", "http://ann:hidden1@host/a?token=hidden2"); });
    act([] { viewer::person::press(exportWindow(), Qt::Key_Escape); });
    seeNoWindow();
  }
  void cancelSaving() {
    see("the file dialog", [] { return window("Save the recording").isVisible(); });
    act([] { viewer::person::press(window("Save the recording"), Qt::Key_Escape); });
  }
  void answerDropping(QMessageBox::StandardButton answer) {
    see("the question", [] { return window("Recording not saved").isVisible(); });
    act([answer] { dynamic_cast<QMessageBox&>(window("Recording not saved")).button(answer)->click(); });
    seeNoWindowNamed("Recording not saved");
  }
  /// As a person does it, in columns and a format of their own.
  void exportByHand() {
    openExport();
    act([] { fill("uiTxtCols", "300"); });
    act([] { choose(find<QComboBox>(exportWindow(), "FormatCombo"), "TIFF-LZ77"); });
    act([this] { fill("uiTxtFileName", file("out.tif").string()); });
    act([] { click(exportWindow(), "Command1"); });
    see("the result", [] { return window("Exported").isVisible(); });
  }
  /// vlhost in the folder of the test. @returns its exit code.
  [[nodiscard]] int vlhost(const std::string& words) const {
    const std::string command = "cd '" + home_.path().string() + "' && VLCLIENTUI_HOME='" + sourceFolder() +
                                "' VLCLIENTUI_CATALOGUE='" + samplesFolder() + "' '" VL_VLHOST "' " + words +
                                " > told 2>&1";
    return std::system(command.c_str());
  }
};

TEST_F(RecordedExport, IsTheSameFileByItsJobAndByItsRecording) {
  pickSample("World/EGM96_Geoid");
  recording().trigger();
  ASSERT_TRUE(recording().isRecording());
  exportByHand();
  act([] {
    keepPicture(window("Exported"), "exported-with-job");
    click(window("Exported"), "SaveJob");
  });
  save("Save the export as a job", "out.VLJob");
  act([] { viewer::person::press(window("Exported"), Qt::Key_Escape); });
  seeNoWindow();
  act([this] { recording().trigger(); });
  save("Save the recording", "out.vlrun");
  run();
  EXPECT_FALSE(recording().isRecording());
  const std::string byHand = bytesOf(file("out.Tif"));
  ASSERT_FALSE(byHand.empty());
  ASSERT_EQ(vlhost("export --job out.VLJob -o job.Tif"), 0) << bytesOf(file("told"));
  EXPECT_TRUE(bytesOf(file("job.Tif")) == byHand);
  std::ofstream(file("out.Tif")) << "an older one";
  ASSERT_EQ(vlhost("run out.vlrun"), 0) << bytesOf(file("told")) << bytesOf(file("out.vlrun"));
  EXPECT_TRUE(bytesOf(file("out.Tif")) == byHand);
  fs::remove(file("out.Tif"));
  ASSERT_EQ(vlhost("run out.vlrun --show --pause 5"), 0) << bytesOf(file("told"));
  EXPECT_TRUE(bytesOf(file("out.Tif")) == byHand);
}

TEST_F(RecordedExport, StaysUntilItIsSavedOrDroppedAndHoldsNoSecret) {
  pickSample("World/EGM96_Geoid");
  recordAnAddress();
  act([this] { recording().trigger(); });
  cancelSaving();
  answerDropping(QMessageBox::Cancel);
  act([this] { EXPECT_TRUE(recording().isRecording()); });
  act([this] { EXPECT_FALSE(window_->close()); });
  cancelSaving();
  answerDropping(QMessageBox::Cancel);
  act([this] { EXPECT_TRUE(recording().isRecording() && window_->isVisible()); });
  act([this] { recording().trigger(); });
  save("Save the recording", "address.vlrun");
  act([this] { EXPECT_FALSE(recording().isRecording()); });
  recordAnAddress();
  act([this] { recording().trigger(); });
  cancelSaving();
  answerDropping(QMessageBox::Discard);
  act([this] { EXPECT_FALSE(recording().isRecording()); });
  run();
  const std::string kept = bytesOf(file("address.vlrun"));
  EXPECT_NE(kept.find("set uiTxtFileName http://host/a\n"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("hidden"), std::string::npos) << kept;
}

}  // namespace
}  // namespace vlclientui::test
