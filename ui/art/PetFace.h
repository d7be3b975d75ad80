#pragma once

#include <QImage>

// The pet's looks in the tray and on its windows: how it feels now.
enum class Face {
    Content,    // bright eyes and a smile
    NeedsCare,  // worried brows, an open mouth and a yellow call mark
    Neglected,  // a tear, a frown and a red call mark: it is losing life
    Asleep,     // closed eyes and a "z"
    Ended,      // grey, eyes closed, a halo over the head
};

// The pet's face: a round ball of apricot fur with ears, a tuft, big shiny
// eyes and rosy cheeks, drawn to fill a square image of the given side.
QImage DrawPetFace(int side, Face face = Face::Content);
