#pragma once

#include <QPainter>

// Green value of row y in a background of the given height.
int GradientGreen(int y, int height);

// Draws the shared blue-to-aquamarine background over a width x height area
// at the painter's origin. Built afresh on every call; draws nothing when empty.
void PaintGradientBackground(QPainter& painter, int width, int height);
