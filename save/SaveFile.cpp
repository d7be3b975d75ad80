#include "save/SaveFile.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "save/FileText.h"
#include "save/ProfileFile.h"
#include "save/ReplaceFile.h"
#include "save/StoredInt.h"

namespace {

struct SavedValue {
    const char* section;
    const char* key;
    int PetState::*field;
    int fallback;  // loaded when the key is missing or unreadable
};

// In the order they are read and written.
constexpr std::array<SavedValue, 10> kSavedValues{{
    {"param", "nastr", &PetState::Mood, 70},
    {"param", "med", &PetState::Health, 90},
    {"param", "eat", &PetState::Satiety, 30},
    {"param", "friend", &PetState::Company, 90},
    {"param", "night", &PetState::Rest, 100},
    {"param", "gig", &PetState::Hygiene, 100},
    {"param", "tual", &PetState::Relief, 15},  // not the newborn's 20 (NewPet): on purpose
    {"voz", "g", &PetState::Age, 0},
    {"voz", "g2", &PetState::AgeTicks, 0},
    {"z", "z", &PetState::Life, 150},  // not the newborn's 500 (NewPet): on purpose
}};

[[noreturn]] void FailSave(const std::string& iniPath) {
    throw std::runtime_error("Unable to write to " + iniPath);
}

}  // namespace

void LoadPet(PetState& state, const std::string& iniPath) {
    const ProfileFile profile(ReadFileText(iniPath, kMaxSaveFileSize).text);
    for (const SavedValue& saved : kSavedValues) {
        const std::optional<std::string> text = profile.ReadString(saved.section, saved.key);
        const std::optional<int> value = text ? ParseStoredInt(*text) : std::nullopt;
        state.*saved.field = value.value_or(saved.fallback);
    }
}

void SavePet(const PetState& state, const std::string& iniPath) {
    FileText existing = ReadFileText(iniPath, kMaxSaveFileSize);
    // A file not read whole would lose what else it holds; a read-only one is
    // its owner's to keep.
    const bool mayReplace = existing.outcome == FileText::Outcome::Missing ||
                            (existing.outcome == FileText::Outcome::Read && !existing.readOnly);
    if (!mayReplace) {
        FailSave(iniPath);
    }
    ProfileFile profile(std::move(existing.text), kSystemLineEnd);
    for (const SavedValue& saved : kSavedValues) {
        profile.WriteString(saved.section, saved.key, std::to_string(state.*saved.field));
    }
    // A file past the limit would not load at the next start.
    if (profile.Text().size() > kMaxSaveFileSize || !ReplaceFileContent(iniPath, profile.Text())) {
        FailSave(iniPath);
    }
}
