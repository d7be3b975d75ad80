#include "save/FileText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Such files report a size of 0 and have content all the same, as a file
// that grows after its size was asked does.
TEST(FileText, FileOfUnknownSizeIsReadOnlyUpToTheLimit) {
    const std::string path = "/proc/self/status";
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != 0) {
        GTEST_SKIP() << "no file here reports a size it does not have";
    }
    const FileText whole = ReadFileText(path, 1 << 20);
    EXPECT_EQ(whole.outcome, FileText::Outcome::Read);
    EXPECT_GT(whole.text.size(), 16u);
    EXPECT_EQ(whole.text.rfind("Name:", 0), 0u);

    const FileText cut = ReadFileText(path, 16);
    EXPECT_EQ(cut.outcome, FileText::Outcome::TooLarge);
    EXPECT_EQ(cut.text, "");
}

}  // namespace
