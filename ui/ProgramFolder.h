#pragma once

#include <QString>

// The folder of the running program file with a trailing "/": "file.ini" and
// "pic/" are found here, never in the current directory.
QString ProgramFolder();
