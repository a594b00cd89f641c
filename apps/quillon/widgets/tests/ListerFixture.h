#pragma once
// Read files for the read-list tests and screens, and an engine that has made its pass over one
// (the list takes the read count from it, as in the workbench).
#include "apps/quillon/NGCubeProc.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quillon_test {

// FASTQ reads named read1 .. readN, 40 to 69 bases; every seventh read ends in low qualities.
inline std::string NumberedFastq(int Count) {
  std::string text;
  for (int i = 1; i <= Count; ++i) {
    const int length = 40 + i % 30;
    const std::string bases = testing_support::RandomBases(length, uint32_t(i));
    std::string quality;
    for (int b = 0; b < length; ++b)
      quality += char(33 + (i % 7 == 0 && b > length - 15 ? 4 : 25 + (b * 7 + i) % 14));
    text += "@read" + std::to_string(i) + "\n" + bases + "\n+\n" + quality + "\n";
  }
  return text;
}

// An engine over a file after its statistics pass.
inline std::unique_ptr<quillon::TCubeProces> ProcessedEngine(const std::string& Name,
                                                             const std::string& Text) {
  auto engine = std::make_unique<quillon::TCubeProces>();
  const auto file = testing_support::WriteTestFile(Name, Text);
  EXPECT_TRUE(engine->OpenFileR(file.string()));
  EXPECT_TRUE(engine->Process(""));
  return engine;
}

} // namespace quillon_test
