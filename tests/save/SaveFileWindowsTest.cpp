/*
 * Checks what SavePet leaves on disk under Windows, byte by byte and entry by entry, both when a
 * save succeeds and when it fails. Tests on the fixture work in their own TempFolder: they write a
 * starting state, save a pet made by Pet, then compare Read and Listing with what should remain.
 * The full disk test instead uses a folder prepared outside the program and is skipped without
 * one.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "save/SaveFile.h"

namespace {

PetState Pet(int mood) {
    PetState pet;
    pet.Mood = mood;
    pet.Health = 90;
    pet.Satiety = 30;
    pet.Company = 90;
    pet.Rest = 100;
    pet.Hygiene = 100;
    pet.Relief = 20;
    pet.Life = 500;
    return pet;
}

// The message of the exception SavePet throws, or "" when it succeeds.
std::string SaveError(const PetState& pet, const std::string& path) {
    try {
        SavePet(pet, path);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

std::wstring Wide(const std::string& path) {
    return std::filesystem::path(path).wstring();
}

class SaveFileWindowsTest : public testing::Test {
protected:
    TempFolder folder;
    std::string ini = folder.File("file.ini");
};

// Windows' profile writer ends its lines with CR LF.
TEST_F(SaveFileWindowsTest, NewFileHasWindowsLineEnds) {
    SavePet(Pet(70), ini);
    EXPECT_EQ(TempFolder::Read(ini),
              "[param]\r\nnastr=70\r\nmed=90\r\neat=30\r\nfriend=90\r\nnight=100\r\ngig=100\r\n"
              "tual=20\r\n\r\n[voz]\r\ng=0\r\ng2=0\r\n\r\n[z]\r\nz=500\r\n");
    EXPECT_EQ(folder.Listing(), "file.ini ");
}

TEST_F(SaveFileWindowsTest, FileWithUnixLineEndsKeepsThem) {
    TempFolder::Write(ini, "[mine]\nkeep=this\n");
    SavePet(Pet(5), ini);
    // With position 0, rfind can match only at the very start, so a result of 0 means the file
    // begins with this text: the old section intact, then the new one, still with LF ends.
    EXPECT_EQ(TempFolder::Read(ini).rfind("[mine]\nkeep=this\n\n[param]\nnastr=5\nmed=90\n", 0),
              0u);
}

TEST_F(SaveFileWindowsTest, ReadOnlyFileIsLeftByteForByte) {
    const std::string before = "[param]\r\nnastr=5\r\n[mine]\r\nkeep=this\r\n";
    TempFolder::Write(ini, before);
    ASSERT_TRUE(SetFileAttributesW(Wide(ini).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(SaveError(Pet(70), ini), "Unable to write to " + ini);
    // Cleared again so that TempFolder can remove the file, as Windows can refuse to delete a
    // read-only one.
    SetFileAttributesW(Wide(ini).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(TempFolder::Read(ini), before);
    EXPECT_EQ(folder.Listing(), "file.ini ");
}

TEST_F(SaveFileWindowsTest, FolderThatCannotTakeTheFileThrowsAndLeavesNothing) {
    std::filesystem::create_directory(ini);
    TempFolder::Write(folder.File("plain"), "x");
    // In turn: a folder sits where the file should go, the parent folder is missing, and the
    // parent is a plain file.
    for (const std::string& path :
         {ini, folder.File("missing/file.ini"), folder.File("plain/file.ini")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SaveError(Pet(70), path), "Unable to write to " + path);
    }
    EXPECT_TRUE(std::filesystem::is_directory(ini));
    EXPECT_EQ(folder.Listing(), "file.ini plain ");
    EXPECT_EQ(folder.Listing("file.ini"), "");
}

TEST_F(SaveFileWindowsTest, PathsOutsideTheCodePageAreSavedAndLoaded) {
    const std::string named = folder.File("\xD0\x9F\xD1\x91\xD1\x82\xD1\x80");  // "Пётр"
    // Going through u8string makes the folder's name UTF-8 whatever the code page is. SavePet and
    // LoadPet get the same bytes in a plain string and find the folder only if they read them as
    // UTF-8 too.
    std::filesystem::create_directory(
        std::filesystem::path(std::u8string(named.begin(), named.end())));
    SavePet(Pet(33), named + "/file.ini");
    PetState loaded;
    LoadPet(loaded, named + "/file.ini");
    EXPECT_EQ(loaded.Mood, 33);
}

// PUKH_FULL_FOLDER names a folder on a file system with no room left, whose
// file.ini holds PUKH_FULL_FOLDER_INI; the test script makes it.
TEST(SaveFileWindowsFullDisk, FailedSaveLeavesTheOldFileByteForByte) {
    const char* full = std::getenv("PUKH_FULL_FOLDER");
    if (full == nullptr) {
        GTEST_SKIP() << "no full folder given";
    }
    const std::string path = std::string(full) + "/file.ini";
    const std::string before = TempFolder::Read(path);
    // Read gives an empty string for a missing file as well, and two empty strings would compare
    // equal below.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(SaveError(Pet(70), path), "Unable to write to " + path);
    EXPECT_EQ(TempFolder::Read(path), before);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(full)) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u);  // file.ini and the filler
}

}  // namespace
