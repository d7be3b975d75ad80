/*
 * Tests loading and saving a pet against real files in a temporary folder. PetWith and SavedOf
 * convert between a PetState and a plain array, so a save followed by Load can be compared in one
 * step. Besides the values, the tests watch what surrounds them: foreign content, line ends,
 * links, permission bits, leftover temporary files and the old file after a failed save. Several
 * tests list the folder at the end, because a stray file there would mean the save did not clean
 * up.
 */
#include "save/SaveFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "TempFolder.h"

namespace {

using Saved = std::array<int, 10>;  // the ten values in file order

// Takes only these ten fields, so a difference in another one, such as SleepTicks, goes unnoticed
// by the comparisons.
Saved SavedOf(const PetState& pet) {
    return {pet.Mood,    pet.Health, pet.Satiety, pet.Company,  pet.Rest,
            pet.Hygiene, pet.Relief, pet.Age,     pet.AgeTicks, pet.Life};
}

// The reverse of SavedOf; both must list the fields in the same order, or round trips would
// compare the wrong ones.
PetState PetWith(const Saved& values) {
    PetState pet;
    pet.Mood = values[0];
    pet.Health = values[1];
    pet.Satiety = values[2];
    pet.Company = values[3];
    pet.Rest = values[4];
    pet.Hygiene = values[5];
    pet.Relief = values[6];
    pet.Age = values[7];
    pet.AgeTicks = values[8];
    pet.Life = values[9];
    return pet;
}

// What a load gives for values the file lacks. Relief 15 and Life 150 differ from the 20 and 500
// in kNewPetFile, so the two sets cannot be mixed up.
const Saved kDefaults = {70, 90, 30, 90, 100, 100, 15, 0, 0, 150};

// The exact text of a first save: sections in this order with one blank line between them.
const std::string kNewPetFile =
    "[param]\nnastr=70\nmed=90\neat=30\nfriend=90\nnight=100\ngig=100\ntual=20\n"
    "\n[voz]\ng=0\ng2=0\n"
    "\n[z]\nz=500\n";

class SaveFileTest : public testing::Test {
protected:
    // Starts from a fresh PetState each time, so nothing left from an earlier load can hide a
    // value that was not read.
    Saved Load() {
        PetState pet;
        LoadPet(pet, ini);
        return SavedOf(pet);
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

    TempFolder folder;
    // Must stay below folder: members are set up in the order they are declared, and this one asks
    // folder for its path.
    std::string ini = folder.File("file.ini");
};

TEST_F(SaveFileTest, MissingFileLoadsTheStartUpDefaults) {
    EXPECT_EQ(Load(), kDefaults);
}

TEST_F(SaveFileTest, NewPetSavedIntoAnEmptyFolder) {
    SavePet(PetWith({70, 90, 30, 90, 100, 100, 20, 0, 0, 500}), ini);
    EXPECT_EQ(TempFolder::Read(ini), kNewPetFile);
    EXPECT_EQ(folder.Listing(), "file.ini ");
}

TEST_F(SaveFileTest, RoundTripKeepsAnyValue) {
    // Includes both ends of the int range and values such as -12 and 130, which must come back
    // without being clamped.
    const Saved values = {-12, 130, 2147483647, -2147483648, 0, 5, 4, 21, 950, -1};
    SavePet(PetWith(values), ini);
    EXPECT_EQ(Load(), values);
    EXPECT_NE(TempFolder::Read(ini).find("nastr=-12\n"), std::string::npos);
}

TEST_F(SaveFileTest, LoadsEachValueAsWrittenOrFallsBackAlone) {
    struct Case {
        std::string line;  // under [param]
        int mood;
    };
    // Hex may start with 0x, $ or x and covers 32 bits, so 0xFFFFFFFF becomes -1, while decimal
    // 2147483648 is too large and gives the default 70. A blank before the number is accepted, one
    // after it is not. With 2045 zeros "30" just fits into 2047 characters; with 2046 the last 0
    // is cut off and 3 remains.
    const Case cases[] = {
        {"nastr=0x1E", 30},
        {"nastr=$1E", 30},
        {"nastr=x1E", 30},
        {"nastr=+30", 30},
        {"nastr=2147483648", 70},
        {"nastr=-0x1E", 70},
        {"nastr=0xFFFFFFFF", -1},
        {"nastr=abc", 70},
        {"nastr=", 70},
        {"NaStR = \" 30\" ", 30},
        {"nastr=' 30 '", 70},
        {"nastr=" + std::string(2045, '0') + "30", 30},
        {"nastr=" + std::string(2046, '0') + "30", 3},  // cut at 2047 characters
    };
    for (const Case& c : cases) {
        // Shortened so that a failure does not print thousands of digits.
        SCOPED_TRACE(c.line.substr(0, 40));
        // The other keys show that a bad value falls back alone: eat=bad gives 30, while med=1 and
        // z=7 are still read.
        TempFolder::Write(ini, "[param]\n" + c.line + "\nmed=1\neat=bad\n[z]\nz=7\n");
        EXPECT_EQ(Load(), (Saved{c.mood, 1, 30, 90, 100, 100, 15, 0, 0, 7}));
    }
}

TEST_F(SaveFileTest, WindowsFileLoadsAndKeepsItsLineEndsAndForeignContent) {
    // The g in [extra] must not be taken for the one in [voz], so the age loads as 0 and the line
    // survives the save.
    const std::string before =
        "; written by hand\r\n"
        "[Param]\r\n"
        "NASTR=5\r\n"
        "colour=blue\r\n"
        "eat=7\r\n"
        "\r\n"
        "[extra]\r\n"
        "g=keep me\r\n"
        "\r\n"
        "[z]\r\n"
        "z=12";
    TempFolder::Write(ini, before);
    EXPECT_EQ(Load(), (Saved{5, 90, 7, 90, 100, 100, 15, 0, 0, 12}));

    // Keys already there are replaced in place, so eat stays above med, and the missing ones
    // follow in the usual order. [voz] lands after [z] because it is new, and "z=12", which ended
    // the file without a line end, gains one.
    SavePet(PetWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ini);
    EXPECT_EQ(TempFolder::Read(ini),
              "; written by hand\r\n"
              "[Param]\r\n"
              "nastr=1\r\n"
              "colour=blue\r\n"
              "eat=3\r\n"
              "med=2\r\n"
              "friend=4\r\n"
              "night=5\r\n"
              "gig=6\r\n"
              "tual=7\r\n"
              "\r\n"
              "[extra]\r\n"
              "g=keep me\r\n"
              "\r\n"
              "[z]\r\n"
              "z=10\r\n"
              "\r\n"
              "[voz]\r\n"
              "g=8\r\n"
              "g2=9\r\n");
    EXPECT_EQ(Load(), (Saved{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// The text with each "\n" turned into the given line end.
std::string WithLineEnds(const std::string& text, const std::string& ending) {
    std::string result;
    for (char c : text) {
        // Both branches must be strings, hence the one-character string.
        result += c == '\n' ? ending : std::string(1, c);
    }
    return result;
}

// One text in three forms: apart from the line ends, loading and saving must give the same result
// for each.
TEST_F(SaveFileTest, EveryKindOfLineEndLoadsAndIsKeptBySave) {
    const std::string before = "; mine\n[param]\nnastr=5\neat=7\n\n[z]\nz=12\n";
    const std::string after =
        "; mine\n[param]\nnastr=1\neat=3\nmed=2\nfriend=4\nnight=5\ngig=6\ntual=7\n"
        "\n[z]\nz=10\n\n[voz]\ng=8\ng2=9\n";
    struct Case {
        const char* name;
        const char* ending;
    };
    const Case cases[] = {{"LF", "\n"}, {"CR alone", "\r"}, {"CR LF", "\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::Write(ini, WithLineEnds(before, c.ending));
        EXPECT_EQ(Load(), (Saved{5, 90, 7, 90, 100, 100, 15, 0, 0, 12}));
        SavePet(PetWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ini);
        EXPECT_EQ(TempFolder::Read(ini), WithLineEnds(after, c.ending));
        EXPECT_EQ(Load(), (Saved{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
}

// The word struct is needed because stat is also the name of the function. If the call fails, the
// zeroed info is returned and the test goes on with the failure noted.
struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// The same file, untouched: same inode, size and modification time.
void ExpectUntouched(const struct stat& before, const std::string& path) {
    const struct stat now = StatOf(path);
    // A save that swaps in a new file would change the inode even if the text were the same.
    EXPECT_EQ(now.st_ino, before.st_ino);
    EXPECT_EQ(now.st_size, before.st_size);
    EXPECT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(now.st_mode, before.st_mode);
}

// Replacing a file by renaming needs write permission on the folder, not on the file, so the
// system alone would not protect a read-only file. The owner's write bit decides: 0464 is refused
// although the group may write.
TEST_F(SaveFileTest, FileItsOwnerMadeReadOnlyLoadsButIsNeverReplaced) {
    const std::string before = "[param]\nnastr=5\n[mine]\nkeep=this\n";
    struct Case {
        const char* name;
        mode_t mode;
        bool throughLink;  // file.ini is a link to the file
        bool saved;
    };
    const Case cases[] = {
        {"read-only for all", 0444, false, false},
        {"read-only for the owner alone", 0400, false, false},
        {"read-only and executable", 0555, false, false},
        {"the owner may not write though the group may", 0464, false, false},
        {"read-only behind a link", 0444, true, false},
        {"writable", 0644, false, true},
        {"writable for the owner alone", 0600, false, true},
    };
    const std::string target = folder.File("pet.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears both names before each case, as creating the link fails if file.ini is still
        // there.
        std::filesystem::remove(ini);
        std::filesystem::remove(target);
        const std::string& file = c.throughLink ? target : ini;
        TempFolder::Write(file, before);
        if (c.throughLink) {
            std::filesystem::create_symlink("pet.ini", ini);
        }
        chmod(file.c_str(), c.mode);
        const struct stat old = StatOf(file);

        EXPECT_EQ(Load(), (Saved{5, 90, 30, 90, 100, 100, 15, 0, 0, 150}));
        const std::string error = SaveError(PetWith(kDefaults), ini);
        // The mask drops the file type and keeps the permission bits.
        EXPECT_EQ(StatOf(file).st_mode & 07777, c.mode);
        if (c.saved) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Load(), kDefaults);
            continue;
        }
        // The message names the path the caller gave, even when the refused file lies behind a
        // link.
        EXPECT_EQ(error, "Unable to write to " + ini);
        // Has to run before the chmod below, because it compares the mode as well.
        ExpectUntouched(old, file);
        chmod(file.c_str(), 0600);
        EXPECT_EQ(TempFolder::Read(file), before);
        EXPECT_EQ(folder.Listing(), c.throughLink ? "file.ini pet.ini " : "file.ini ");
    }
}

// The limit holds for the text to be written as well as for the file read: a file of exactly the
// limit loads, but the missing keys would push it past, so the save is refused and the file stays
// as it was.
TEST_F(SaveFileTest, FileLargerThanTheLimitIsNeitherReadNorWritten) {
    const std::string pet = "[param]\nnastr=5\n[z]\nz=12\n";
    struct Case {
        const char* name;
        std::uintmax_t size;  // the pet, then zero bytes up to this size
        bool read;
        bool saved;
    };
    // The missing keys and the [voz] section need well under 200 bytes, so the first case still
    // fits after the save. The zero bytes form a line of their own after "z=12", which is why z
    // still reads as 12.
    const Case cases[] = {
        {"room for the pet's keys", kMaxSaveFileSize - 200, true, true},
        {"exactly the limit, which the save would pass", kMaxSaveFileSize, true, false},
        {"one byte past it", kMaxSaveFileSize + 1, false, false},
        {"a gibibyte", std::uintmax_t{1} << 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::Write(ini, pet);
        std::filesystem::resize_file(ini, c.size);  // sparse: no disk needed
        const struct stat old = StatOf(ini);

        EXPECT_EQ(Load(), c.read ? (Saved{5, 90, 30, 90, 100, 100, 15, 0, 0, 12}) : kDefaults);
        const std::string error = SaveError(PetWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ini);
        if (c.saved) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Load(), (Saved{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
            continue;
        }
        EXPECT_EQ(error, "Unable to write to " + ini);
        ExpectUntouched(old, ini);
        // Leaves out the gibibyte, which would otherwise be built and read in memory.
        if (c.size <= 2 * kMaxSaveFileSize) {
            std::string padded = pet;
            padded.resize(c.size, '\0');
            EXPECT_EQ(TempFolder::Read(ini), padded);
        }
        EXPECT_EQ(folder.Listing(), "file.ini ");
    }
}

// If the mark counted as part of the header, [param] would not be found: the load would give the
// default mood and the save would add a second [param].
TEST_F(SaveFileTest, ByteOrderMarkIsNoPartOfTheFirstSectionAndIsKept) {
    TempFolder::Write(ini, "\xEF\xBB\xBF[param]\r\nnastr=5\r\n[mine]\r\nkeep=this\r\n");
    EXPECT_EQ(Load(), (Saved{5, 90, 30, 90, 100, 100, 15, 0, 0, 150}));

    SavePet(PetWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ini);
    EXPECT_EQ(TempFolder::Read(ini),
              "\xEF\xBB\xBF[param]\r\nnastr=1\r\nmed=2\r\neat=3\r\nfriend=4\r\nnight=5\r\n"
              "gig=6\r\ntual=7\r\n[mine]\r\nkeep=this\r\n"
              "\r\n[voz]\r\ng=8\r\ng2=9\r\n"
              "\r\n[z]\r\nz=10\r\n");
}

TEST_F(SaveFileTest, SaveGoesThroughSymbolicLinksToTheFileTheyName) {
    struct Case {
        const char* name;
        std::string link;    // what file.ini points at
        std::string target;  // in data/, the file that must receive the save
        std::string before;  // its content, or "" when it is not there yet
    };
    const std::string data = folder.File("data");
    const Case cases[] = {
        {"relative link", "data/pet.ini", "pet.ini", "[mine]\nkeep=this\n"},
        {"absolute link", data + "/pet.ini", "pet.ini", "[mine]\nkeep=this\n"},
        {"link to a link", "data/second.ini", "pet.ini", "[mine]\nkeep=this\n"},
        {"link to a file not there yet", "data/new.ini", "new.ini", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data);
        std::filesystem::remove(ini);
        std::filesystem::create_directory(data);
        // A relative link is resolved from the folder it lies in, so this one names data/pet.ini.
        // It serves the link-to-a-link case.
        std::filesystem::create_symlink("pet.ini", data + "/second.ini");
        const std::string target = data + "/" + c.target;
        if (!c.before.empty()) {
            TempFolder::Write(target, c.before);
            chmod(target.c_str(), 0640);
        }
        std::filesystem::create_symlink(c.link, ini);

        SavePet(PetWith({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ini);
        // The link itself must survive; renaming the new file onto file.ini would put a plain file
        // in its place and leave the target old.
        EXPECT_EQ(std::filesystem::read_symlink(ini), c.link);
        // Old content stays in front, followed by the blank line that goes before a new section; a
        // new file starts with [param] at once.
        const std::string saved = c.before.empty() ? "" : c.before + "\n";
        EXPECT_EQ(TempFolder::Read(target).rfind(saved + "[param]\nnastr=1\n", 0), 0u);
        EXPECT_EQ(Load(), (Saved{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        // A file that was not there before has no earlier mode to keep.
        if (!c.before.empty()) {
            EXPECT_EQ(info.st_mode & 07777, 0640u);
        }
        EXPECT_EQ(folder.Listing(), "data file.ini ");
        EXPECT_EQ(folder.Listing("data"),
                  c.target == "pet.ini" ? "pet.ini second.ini " : "new.ini second.ini ");
    }
}

// file.ini names itself, so following the link never reaches a file.
TEST_F(SaveFileTest, LinkThatLoopsCannotBeSavedThroughAndStays) {
    std::filesystem::create_symlink("file.ini", ini);
    EXPECT_EQ(SaveError(PetWith(kDefaults), ini), "Unable to write to " + ini);
    EXPECT_EQ(std::filesystem::read_symlink(ini), "file.ini");
    EXPECT_EQ(folder.Listing(), "file.ini ");
}

// The id of a process that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        // Ends the child without running the exit handlers or flushing the output buffers it
        // copied from the test process.
        _exit(0);
    }
    // Until it is waited for, an ended child still holds its process id and would look alive.
    waitpid(child, nullptr, 0);
    return child;
}

// A leftover is named after the file, then ".tmp", a process id, "-" and a number. It may go only
// if the whole name fits and that process is gone, since a live process may still be writing its
// file.
TEST_F(SaveFileTest, SaveRemovesTemporaryFilesLeftByKilledSaves) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // The kept names each miss on one point, such as no number after the dash, extra text at the
    // end, other letter case, another file's name, or an id too large for a process.
    const Case cases[] = {
        {"file.ini.tmp" + ended + "-0", true},
        {"file.ini.tmp" + ended + "-17", true},
        {"file.ini.tmp" + running + "-3", false},  // a save still running
        {"file.ini.tmp1-0", false},                // init runs for ever
        {"file.ini.tmp" + ended + "-", false},
        {"file.ini.tmp" + ended + "-0.bak", false},
        {"file.ini.tmp-" + ended + "-0", false},
        {"file.ini.tmp" + ended, false},
        {"FILE.INI.tmp" + ended + "-0", false},
        {"other.ini.tmp" + ended + "-0", false},
        {"file.ini.tmp99999999999999-0", false},
    };
    for (const Case& c : cases) {
        TempFolder::Write(folder.File(c.name), "[param]\nnastr=1\n");
    }
    // The name fits and the process has ended, but this is a folder, so the save has to leave it
    // alone.
    const std::string folderLeftover = folder.File("file.ini.tmp" + ended + "-5");
    std::filesystem::create_directory(folderLeftover);

    SavePet(PetWith(kDefaults), ini);
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(folder.File(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folderLeftover));
    EXPECT_EQ(Load(), kDefaults);
}

// The leftover is searched for in data/ and under the name pet.ini, the link's target, not beside
// file.ini.
TEST_F(SaveFileTest, SaveThroughALinkRemovesLeftoversBesideTheTarget) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string data = folder.File("data");
    std::filesystem::create_directory(data);
    std::filesystem::create_symlink("data/pet.ini", ini);
    TempFolder::Write(data + "/pet.ini.tmp" + ended + "-0", "x");
    SavePet(PetWith(kDefaults), ini);
    EXPECT_FALSE(std::filesystem::exists(data + "/pet.ini.tmp" + ended + "-0"));
    EXPECT_TRUE(std::filesystem::exists(data + "/pet.ini"));
}

// A newly created file gets its mode from the process defaults, so the old 0640 has to be carried
// over on purpose.
TEST_F(SaveFileTest, SaveKeepsTheFilesPermissionBits) {
    TempFolder::Write(ini, "[other]\nx=1\n");
    chmod(ini.c_str(), 0640);
    SavePet(PetWith(kDefaults), ini);
    struct stat info {};
    ASSERT_EQ(stat(ini.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(SaveFileTest, BadFilesLoadWhatTheyCanAndNeverThrow) {
    // The fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string junk(4096, '\0');
    for (char& c : junk) {
        c = static_cast<char>(random());
    }
    struct Case {
        const char* name;
        std::string content;
        Saved loaded;
    };
    // The last two files stay just inside the limit, at 7 and 1 bytes below it, so they really are
    // read. The endless run of ones is cut at 2047 digits, still far too large for an int, and
    // gives the default mood.
    const Case cases[] = {
        {"binary junk", junk, kDefaults},
        {"junk around good sections",
         junk + "\n[param]\nmed=-3\n" + junk + "\n[voz]\ng=4\n",
         {70, -3, 30, 90, 100, 100, 15, 4, 0, 150}},
        {"one line nearly as long as the largest file",
         std::string(kMaxSaveFileSize - 16, 'a') + "\n[z]\nz=9\n",
         {70, 90, 30, 90, 100, 100, 15, 0, 0, 9}},
        {"a value nearly as long as the largest file",
         "[param]\nnastr=" + std::string(kMaxSaveFileSize - 16, '1') + "\n", kDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::Write(ini, c.content);
        EXPECT_EQ(Load(), c.loaded);
    }
}

// A plain file cannot be renamed over a folder, so the save must report failure, and the listing
// shows that no temporary file is left beside it.
TEST_F(SaveFileTest, FolderNamedFileIniLoadsDefaultsAndCannotBeSavedOver) {
    std::filesystem::create_directory(ini);
    EXPECT_EQ(Load(), kDefaults);
    EXPECT_EQ(SaveError(PetWith(kDefaults), ini), "Unable to write to " + ini);
    EXPECT_TRUE(std::filesystem::is_directory(ini));
    EXPECT_EQ(folder.Listing(), "file.ini ");
}

TEST_F(SaveFileTest, SaveIntoAFolderThatCannotBeWrittenThrowsAndLeavesNothing) {
    // A plain file used as a folder: "plain/file.ini" can neither be opened nor created. The other
    // path lacks its folder, which the save must not create, as the listing shows.
    TempFolder::Write(folder.File("plain"), "x");
    for (const std::string& path :
         {folder.File("missing/file.ini"), folder.File("plain/file.ini")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SaveError(PetWith(kDefaults), path), "Unable to write to " + path);
    }
    EXPECT_EQ(folder.Listing(), "plain ");
}

// Writes past this size fail, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Passing the limit raises a signal that ends the process by default; once it is ignored,
        // the write fails with an error the save can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowers only the soft limit. An ordinary process could not raise the hard limit again, so
        // the destructor could not undo it.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit holds for the whole process, so it has to be lifted before other code writes
    // files.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit saved_{};
};

TEST_F(SaveFileTest, FailedSaveLeavesTheOldFileByteForByte) {
    const std::string before = "[param]\r\nnastr=5\r\n[mine]\r\nkeep=this\r\n";
    TempFolder::Write(ini, before);
    std::string error;
    {
        // The limit equals the old file's length, and the new text is longer because it gains the
        // missing keys, so writing breaks off partway. The checks come after the block, when the
        // limit no longer applies to them.
        FileSizeLimit limit(before.size());
        error = SaveError(PetWith(kDefaults), ini);
    }
    EXPECT_EQ(error, "Unable to write to " + ini);
    EXPECT_EQ(TempFolder::Read(ini), before);
    EXPECT_EQ(folder.Listing(), "file.ini ");
}

TEST_F(SaveFileTest, PermissionsStopLoadAndSaveWithoutHarm) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not bind the superuser";
    }
    const std::string before = "[param]\nnastr=5\n[mine]\nkeep=this\n";
    TempFolder::Write(ini, before);
    // The file can now be neither read nor written. A save that took it for a missing file and
    // replaced it would lose the [mine] section.
    chmod(ini.c_str(), 0);
    EXPECT_EQ(Load(), kDefaults);
    EXPECT_EQ(SaveError(PetWith(kDefaults), ini), "Unable to write to " + ini);
    chmod(ini.c_str(), 0600);
    EXPECT_EQ(TempFolder::Read(ini), before);

    const std::string locked = folder.File("locked");
    std::filesystem::create_directory(locked);
    // Mode 0500 lets the folder be entered and listed, which the emptiness check needs, but no
    // file can be created in it.
    chmod(locked.c_str(), 0500);
    EXPECT_EQ(SaveError(PetWith(kDefaults), locked + "/file.ini"),
              "Unable to write to " + locked + "/file.ini");
    EXPECT_TRUE(std::filesystem::is_empty(locked));
    chmod(locked.c_str(), 0700);
}

}  // namespace
