#pragma once

class QWidget;

// Chains the window's own controls that Tab reaches in the order of their
// places: top to bottom, and left to right along a row.
void OrderFocusByPlace(QWidget& window);
