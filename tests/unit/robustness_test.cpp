// Outside files of any shape: random and mutated bytes through every reader of the program disk
// and the data disk. Under the sanitizers a read or write outside a buffer fails the test; a
// reader may refuse the file with an error number, but never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "content/category_files.h"
#include "content/datadisk.h"
#include "game/board_layout.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "toolkit/graphics.h"
#include "toolkit/pcx.h"
#include "toolkit/pictures.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ExitCodeOf;
using testing_support::WriteFile;

class Robustness : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    fs::current_path(dir_.path());
    Start("");
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    HeadlessFixture::TearDown();
  }
  // Random bytes, often mostly text-like so that line structure gets exercised too.
  std::string RandomBytes(std::size_t max) {
    std::uniform_int_distribution<std::size_t> length(0, max);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> texty(0, 3);
    const bool text = texty(rng_) != 0;
    static constexpr char kText[] =
        "0123456789 \r\n\x1a"
        "abcXYZ-+";
    std::string s(length(rng_), '\0');
    for (char& c : s) {
      c = text ? kText[static_cast<std::size_t>(byte(rng_)) % (sizeof kText - 1)]
               : static_cast<char>(byte(rng_));
    }
    return s;
  }
  std::mt19937 rng_{20261217};
  fs::path old_cwd_;
};

TEST_F(Robustness, CategoryListsAndFiles) {
  for (int i = 0; i < 300; ++i) {
    WriteFile(dir_ / "CATEGORY.TRV", RandomBytes(400));
    WriteFile(dir_ / "Cat1.trv", RandomBytes(3000));
    content::CategoryList list;
    ASSERT_TRUE(content::ReadGameCategoryList("", list));
    for (const auto& name : list.names) EXPECT_LE(name.size(), content::kCategoryNameMax);
    content::CategoryRecord category;
    EXPECT_EQ(ExitCodeOf([&] { content::ReadCategoryFile("Cat1.trv", category); }), -1);
    for (const auto& q : category.questions) {
      EXPECT_LE(q.question.size(), content::kQuestionMax);
      for (const auto& a : q.answers) EXPECT_LE(a.size(), content::kAnswerMax);
    }
    std::string line;
    WriteFile(dir_ / "datadisk", RandomBytes(600));
    EXPECT_EQ(content::ReadDataDiskLine(line), 0);
    EXPECT_LE(line.size(), content::kDriveTextMax);
  }
}

TEST_F(Robustness, TitlePicturesAndBundles) {
  for (int i = 0; i < 300; ++i) {
    // A real header, then random runs, sometimes far more than the screen holds.
    std::string pcx(128, '\0');
    pcx += RandomBytes(i % 10 == 0 ? 40000 : 4000);
    WriteFile(dir_ / "Trivia.pcx", pcx);
    const toolkit::PcxStatus title = toolkit::ShowPcx("Trivia.pcx").status;
    EXPECT_TRUE(title == toolkit::PcxStatus::kShown || title == toolkit::PcxStatus::kTruncatedRun);
    for (std::uint8_t p : platform::Screen()) EXPECT_LE(p, 3);

    WriteFile(dir_ / "gamepics.img", RandomBytes(2000));
    toolkit::PictureBundle bundle;
    const int rc = toolkit::ReadPictureBundle("gamepics.img", game::kGamePictureCount, bundle);
    EXPECT_TRUE(rc == 0 || rc == 100) << rc;
    for (int k = 0; k < game::kGamePictureCount; ++k) {
      gfx::DrawImage(-20 + 37 * k, 150 - 30 * k, bundle.Image(k), gfx::PutMode::Invert);
    }
  }
}

}  // namespace
