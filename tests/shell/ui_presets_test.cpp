// Saving the launch as a preset into a presets file as a teacher left it.
#include <fstream>
#include <iterator>

#include "support/AppFixture.h"

namespace q7 {
namespace {

class PresetFile : public test::AppFixture {
 protected:
  bool withInstruments() const override { return true; }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
};

TEST_F(PresetFile, ARowFollowsALastLineWithoutItsLineEnd) {
  // A file edited by hand whose last row has no line end: the new row must
  // go on a line of its own, and both presets must read back.
  const std::filesystem::path presets = folder / "orbit_pa.csv";
  const std::string before = "既定の打上げ,35,0,0,137,0,0,0,10,30,0\r\n最後の行,10,0,0,20,0,0,300,7.8,90,0";
  std::ofstream(presets, std::ios::binary) << before;
  app.presetsPath = presets.string();
  app.reloadPresets();
  ASSERT_EQ(p().cmbOrbit->count(), 2);
  p().txtVelocity->setText("7.9");
  dialogs.answers = {"足した行"};
  instruments->saveLaunchAsPreset();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(read(presets), before + "\r\n足した行,35,0,0,137,0,0,0,7.9,30,0\r\n");
  ASSERT_EQ(p().cmbOrbit->count(), 3);
  EXPECT_EQ(p().cmbOrbit->itemText(1), "最後の行");
  EXPECT_EQ(p().cmbOrbit->itemText(2), "足した行");
}

}  // namespace
}  // namespace q7
