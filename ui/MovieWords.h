#pragma once

#include <QString>

#include "movies/MovieName.h"

// What the stage shows, in the words a user would say: "Пухлёныш ест".
QString MovieInWords(const MovieName& name);
