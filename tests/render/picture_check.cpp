/*
 * Draws the current scene off screen and judges the result against a stored picture. One software
 * screen serves the whole process: Drawn() draws into it and returns its surface, and
 * LooksLikeGolden() shrinks that surface, or one handed in, before it either stores it as the
 * golden picture or compares the two. A mismatch leaves its pictures in the working directory and
 * their paths in the failure message.
 */
#include <gtest/gtest.h>

#include "picture_check.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/source_dir.h"

namespace render_test {

namespace {
constexpr int kReduction = 4;
// A pixel counts as differing above this channel difference; a picture passes when few do and
// the mean difference stays small (font hinting and blending may move an edge by a shade).
constexpr int kThreshold = 40;
// Of the 480 × 270 = 129600 reduced pixels, up to 1296 may differ.
constexpr double kMaxDifferingShare = 0.01;
// Catches a faint change over the whole picture: a shift of 10 everywhere stays below kThreshold
// but not below this.
constexpr double kMaxMeanDifference = 2.0;

std::unique_ptr<engine::render::SoftwareScreen>& Holder() {
  static std::unique_ptr<engine::render::SoftwareScreen> screen;
  return screen;
}
}  // namespace

engine::render::SoftwareScreen& Screen() {
  // Built at the first call, so the fonts are not needed until something is drawn.
  if (!Holder()) Holder() = std::make_unique<engine::render::SoftwareScreen>(engine::render::Fonts{});
  return *Holder();
}

SDL_Surface* Drawn() {
  Screen().Draw();
  // The surface belongs to the shared screen and the next call draws over it; a caller that needs
  // the picture later has to copy it.
  return Screen().surface();
}

::testing::AssertionResult LooksLikeGolden(const std::string& name, SDL_Surface* drawn) {
  using namespace engine::render;
  Picture small = Reduce(drawn ? drawn : Drawn(), kReduction);
  const std::string golden = test_support::SourceDir() + "/tests/render/golden/" + name + ".png";
  const char* update = std::getenv("PALVEX_UPDATE_GOLDEN");
  // This comes before the check that the golden file exists, so that a new test can write its
  // first one.
  if (update && std::string(update) == "1") {
    SavePng(small.get(), golden);
    return ::testing::AssertionSuccess() << "wrote " << golden;
  }
  if (!std::filesystem::exists(golden)) {
    return ::testing::AssertionFailure() << "no golden picture " << golden << " (PALVEX_UPDATE_GOLDEN=1 writes it)";
  }
  Picture expected = LoadPng(golden);
  PictureDifference d = Compare(small.get(), expected.get(), kThreshold);
  if (d.sameSize && d.differingShare <= kMaxDifferingShare && d.meanDifference <= kMaxMeanDifference) {
    return ::testing::AssertionSuccess();
  }
  std::filesystem::create_directories("render_pictures");
  const std::string written = "render_pictures/" + name + ".png";
  SavePng(small.get(), written);
  auto failure = ::testing::AssertionFailure() << name << " differs from " << golden << ": ";
  // Pictures of unequal size return here, before a difference picture is written.
  if (!d.sameSize) return failure << "not the same size; drawn: " << std::filesystem::absolute(written);
  const std::string diff = "render_pictures/" + name + ".diff.png";
  SavePng(d.picture.get(), diff);
  return failure << d.differingShare * 100 << "% of the pixels differ, mean difference " << d.meanDifference
                 << ", largest " << d.largestDifference << "; drawn: " << std::filesystem::absolute(written)
                 << ", difference: " << std::filesystem::absolute(diff);
}

}  // namespace render_test
