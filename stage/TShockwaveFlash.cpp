#include "stage/TShockwaveFlash.h"

TShockwaveFlash::TShockwaveFlash(QWidget* parent) : QWidget(parent) {}

TShockwaveFlash::~TShockwaveFlash() = default;

void TShockwaveFlash::SetMovie(const QString&) {}
