/*
 * Turns a movie's name into words for the user by searching a fixed table from the top; the first
 * match wins.
 */
#include "ui/MovieWords.h"

#include <string_view>

namespace {

struct MovieWords {
    std::string_view movie;
    const char* words;  // UTF-8
};

constexpr MovieWords kMovieWords[] = {
    {"Default", "Пухлёныш ждёт"},
    {"Eat", "Пухлёныш ест"},
    {"ucol", "Пухлёнышу делают укол"},
    {"tabl", "Пухлёныш пьёт таблетку"},
    {"comp", "Пухлёныш играет на компьютере"},
    {"game", "Пухлёныш играет в мяч"},
    {"friend", "Пухлёныш разговаривает с вами"},
    {"tu", "Пухлёныш в ванной"},
    {"night", "Пухлёныш спит"},
    {"End", "Пухлёныш прожил долгую жизнь"},
    {"Go", "Пухлёныш умер без ухода"},
};

}  // namespace

QString MovieInWords(const MovieName& name) {
    for (const MovieWords& row : kMovieWords) {
        if (row.movie == name) {
            return QString::fromUtf8(row.words);
        }
    }
    // A name that is not in the table still gets a usable text, the pet's name alone.
    return QStringLiteral("Пухлёныш");
}
