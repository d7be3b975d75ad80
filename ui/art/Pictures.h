#pragma once

#include <QIcon>
#include <QPixmap>

// The main window's pictures, drawn here at their own sizes, white transparent.
enum class Picture {
    Mood,     // Image1: yellow smiling face, 20 x 20
    Health,   // Image2: red cross, 20 x 20
    Food,     // Image3: smiling face eating from a blue bowl, 33 x 20
    Company,  // Image4: two smiling faces, 41 x 25 (the box shows 41 x 20)
    Sleep,    // Image5: yawning face with zZz, 41 x 20
    Hygiene,  // Image6: smiling face under shower drops, 28 x 20 (the box shows 25 x 20)
    Need,     // Image7: face with wide round eyes, 25 x 20
    Hide,     // Image8: red triangle pointing down, 17 x 25
};

QPixmap DrawPicture(Picture picture);

// The content face of the pet, for the windows and the desktop entry, at any size.
QIcon ApplicationIcon();
