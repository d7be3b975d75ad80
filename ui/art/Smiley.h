#pragma once

#include <QPainter>
#include <QPointF>

// The round yellow face the pictures share, in its moods.
enum class SmileyMouth { Smile, Grin, Yawn, Chewing, Oh };
enum class SmileyEyes { Dots, Closed, Wide };

struct Smiley {
    QPointF center;
    double radius = 9;
    SmileyEyes eyes = SmileyEyes::Dots;
    SmileyMouth mouth = SmileyMouth::Smile;
};

void DrawSmiley(QPainter& painter, const Smiley& face);
