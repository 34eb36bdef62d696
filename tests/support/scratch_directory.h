// A fresh folder for the files of one test, unique to this process, so that
// test runs of several builds at once never share one.
#ifndef BNLDEV_TESTS_SCRATCH_DIRECTORY_H
#define BNLDEV_TESTS_SCRATCH_DIRECTORY_H

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

inline std::filesystem::path make_scratch_directory(const std::string& prefix) {
  static const auto process_stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (prefix + std::to_string(process_stamp) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

#endif
