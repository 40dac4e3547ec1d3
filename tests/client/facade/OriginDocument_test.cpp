// The element beside an exported image that tells where its pixels come from, whatever its sources are
// called.
#include "client/facade/OriginDocument.h"

#include <chrono>
#include <ctime>

#include <gtest/gtest.h>

#include "client/ExportFixture.h"
#include "client/ranges/RangeFiles.h"

namespace vlclientui::client {
namespace {

using Clock = std::chrono::system_clock;
using Texts = std::vector<std::string>;

/// Texts that would end an element, or are none that a document can hold; and what is read of them.
struct Hostile {
  std::string text;
  std::string read;
};

std::vector<Hostile> hostileTexts() {
  return {{"a & b", "a & b"},
          {"&amp;&lt;&#65;", "&amp;&lt;&#65;"},
          {"</Title></Source><Source>", "</Title></Source><Source>"},
          {"<!-- a --> <?b?> <![CDATA[c]]>", "<!-- a --> <?b?> <![CDATA[c]]>"},
          {"]]>", "]]>"},
          {"\"double\" 'single'", "\"double\" 'single'"},
          {"Z\xC3\xBCrich \xF0\x9F\x97\xBA", "Z\xC3\xBCrich \xF0\x9F\x97\xBA"},
          {"Z\xFCrich", "Z\xC3\xBCrich"},
          {"bell\x07 and \x01more", "bell and more"},
          {std::string("a\0b", 3), "ab"},
          {"C:\\maps\\%41%20", "C:\\maps\\%41%20"},
          {std::string(20000, '<'), std::string(20000, '<')}};
}

class OriginDocument : public test::ExportFixture {
 protected:
  OriginDocument() {
    makeNumbered("a.tif");
    image_.drawing = drawingOf(service("ImageService://localhost/a")->record(), {});
    record_ = *image_.drawing.service;
    image_.grid = {record_.facts.envelope, 8, 6};
  }

  [[nodiscard]] ImageSource& source() { return record_.sources.front(); }
  [[nodiscard]] std::string element(Clock::time_point began = Clock::now()) {
    image_.drawing.service = std::make_shared<const ImageServiceRecord>(record_);
    const SourcePassages none({}, {}, image_.grid, CoveragePassage::Kind::Sample);
    return originElement(image_, none, began);
  }
  [[nodiscard]] Texts textsIn(const std::string& text, const std::string& path) const {
    const auto document = xml().createDocument();
    if (!document->loadXml(text)) return {"(no document)"};
    Texts texts;
    for (const auto& node : document->selectNodes(path)) texts.push_back(node->text());
    return texts;
  }
  [[nodiscard]] Texts told(const std::string& path) { return textsIn(element(), "/Origin/" + path); }

  ImageServiceRecord record_;
  DrawnImage image_;
};

TEST_F(OriginDocument, TellsOfTheSourceAndTheWindow) {
  EXPECT_EQ(told("Sources/Source/Place"), Texts{(folder() / "a.tif").string()});
  EXPECT_EQ(told("Sources/Source/RasterId"), Texts{record_.sources.front().rasterId});
  EXPECT_EQ(told("Sources/Source/ProcessMetadata/TakesPart"), Texts{"True"});
  EXPECT_EQ(told("ProcessMetadata/Grid/NCols"), Texts{"8"});
  EXPECT_EQ(told("XMin"), Texts{"500000"});
  EXPECT_EQ(told("YMax"), Texts{"5150000"});
  EXPECT_EQ(told("Requests"), Texts{}) << "nobody counts them for files";
  EXPECT_EQ(told("BytesFetched"), Texts{});
}

TEST_F(OriginDocument, HoldsEveryNameOfASourceAsAText) {
  for (const auto& [text, read] : hostileTexts()) {
    source().rasterId = text;
    source().facts.title = text;
    source().attributes = {{text, text}, {"Year", "2021"}};
    EXPECT_EQ(told("Sources/Source/RasterId"), Texts{read});
    EXPECT_EQ(told("Sources/Source/Title"), Texts{read});
    EXPECT_EQ(told("Sources/Source/Attribute/Name"), (Texts{read, "Year"}));
    EXPECT_EQ(told("Sources/Source/Attribute/Value"), (Texts{read, "2021"}));
    EXPECT_EQ(told("Sources/Source").size(), 1U) << "no name makes a source of its own";
  }
}

TEST_F(OriginDocument, HoldsEveryRemarkAndCoordinateSystemAsAText) {
  for (const auto& [text, read] : hostileTexts()) {
    image_.drawing.remarks = {text};
    record_.facts.srsName = text;
    record_.facts.srsId.clear();
    EXPECT_EQ(told("ProcessMetadata/Remark"), Texts{read});
    EXPECT_EQ(told("ProcessMetadata/Grid/CoordinateSystem"), Texts{read});
  }
}

TEST_F(OriginDocument, LeavesOutWhatASourceDoesNotTell) {
  source().rasterId.clear();
  source().facts.title.clear();
  source().attributes = {{"Year", ""}, {"", ""}};
  EXPECT_EQ(told("Sources/Source/RasterId"), Texts());
  EXPECT_EQ(told("Sources/Source/Title"), Texts());
  EXPECT_EQ(told("Sources/Source/Attribute"), Texts());
  EXPECT_EQ(told("Sources/Source/Place").size(), 1U);
}

TEST_F(OriginDocument, TellsNoSourcesWhereNoneTakesPart) {
  image_.drawing.order.clear();
  EXPECT_EQ(told("Sources").size(), 1U);
  EXPECT_EQ(told("Sources/Source"), Texts());
  EXPECT_EQ(told("ProcessMetadata/SourcesOfService"), Texts{"1"});
}

TEST_F(OriginDocument, TellsPlacesOfServersAsAPersonReadsThemAndWithoutSecrets) {
  struct Place {
    std::string name;
    std::string shown;
  };
  for (const auto& [name, shown] : std::initializer_list<Place>{
           {rangeRasterName("http://127.0.0.1:9/maps/a%20b.tif"), "http://127.0.0.1:9/maps/a%20b.tif"},
           {rangeRasterName("http://ann:geheim@127.0.0.1:9/a.tif"), "http://127.0.0.1:9/a.tif"},
           {rangeRasterName("http://127.0.0.1:9/a.tif?token=geheim&x=1"),
            "http://127.0.0.1:9/a.tif?token=***&x=1"},
           {"/maps/a.tif", "/maps/a.tif"}}) {
    source().file = name;
    EXPECT_EQ(told("Sources/Source/Place"), Texts{shown});
    EXPECT_EQ(element().find("geheim"), std::string::npos);
  }
}

TEST_F(OriginDocument, TellsWhenItWasWrittenAndHowLongThatTook) {
  const Clock::time_point before = std::chrono::floor<std::chrono::seconds>(Clock::now());
  const std::string written = told("Written").front();
  const Clock::time_point after = Clock::now();
  std::tm parts{};
  ASSERT_NE(strptime(written.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parts), nullptr) << written;
  const Clock::time_point time = Clock::from_time_t(timegm(&parts));
  EXPECT_GE(time, before);
  EXPECT_LE(time, after);
  const auto seconds = [this](Clock::duration ago) {
    return std::stod(textsIn(element(Clock::now() - ago), "/Origin/Seconds").front());
  };
  EXPECT_GE(seconds(std::chrono::milliseconds(90400)), 90.4);
  EXPECT_LT(seconds(std::chrono::milliseconds(90400)), 150);
  EXPECT_GE(seconds(std::chrono::hours(48)), 172800);
}

TEST_F(OriginDocument, TookNoTimeWhereTheClockWasSetBackMeanwhile) {
  EXPECT_EQ(textsIn(element(Clock::now() + std::chrono::hours(1)), "/Origin/Seconds"), Texts{"0"});
}

TEST_F(OriginDocument, StandsInTheFileBesideAnImageOfASourceWithAHostileName) {
  const std::string name = "a&b <c> 'd' \"e\" ]]> \xC3\xBC";
  makeNumbered(name + ".tif");
  test::GetImage wanted = request("Tiff", "image.Tif");
  wanted.metadata = true;
  ASSERT_EQ(exportFrom(name, wanted), "");
  const std::string beside = test::contentOf(out("image.Tif.xml"));
  EXPECT_EQ(textsIn(beside, "//Origin/Sources/Source/Place"), Texts{(folder() / (name + ".tif")).string()});
  EXPECT_EQ(textsIn(beside, "//Origin").size(), 1U);
}

}  // namespace
}  // namespace vlclientui::client
