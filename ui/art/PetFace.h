#pragma once

#include <QImage>

// The pet's face: a round ball of apricot fur with ears, a tuft, big shiny
// eyes and rosy cheeks, drawn to fill a square image of the given side.
QImage DrawPetFace(int side);
