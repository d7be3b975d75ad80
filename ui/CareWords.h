#pragma once

#include <QString>
#include <optional>

#include "sim/Needs.h"
#include "sim/PetState.h"
#include "ui/art/PetFace.h"

// What the tray says about the pet, in Russian.

// "1 год", "3 года", "7 лет", with the plural form Russian grammar asks for.
QString AgeInWords(int age);

// The name and age, then each need on its own line, most urgent first; a
// happy line when nothing is wanted.
QString TrayToolTip(const PetState& state, const Needs& needs);

// The face that shows the needs: the end of a life, sleep, neglect, needs.
Face FaceOf(const Needs& needs);

// A short, kind call for help when a life stat falls into neglect.
QString NeglectCall(Stat stat);

// The word sent when the life has ended, for a full life or a lost one.
QString EndCall(const PetState& state);
