/*
 * Puts the pet's state into Russian text and picks its face. The tooltip and the face read the
 * same Needs and both rank an ended life first, but the tooltip lists what is wanted even in
 * sleep, while the face shows one thing. The calls depend on a single stat or on the age alone.
 */
#include "ui/CareWords.h"

#include <QStringList>
#include <cstdlib>

#include "sim/LifeLimits.h"
#include "ui/ErrorMessage.h"

namespace {

QString NeedInWords(Stat stat) {
    switch (stat) {
        case Stat::Mood:
            return QStringLiteral("Грустит");
        case Stat::Health:
            return QStringLiteral("Болеет");
        case Stat::Satiety:
            return QStringLiteral("Голоден");
        case Stat::Company:
            return QStringLiteral("Скучает");
        case Stat::Rest:
            return QStringLiteral("Хочет спать");
        case Stat::Hygiene:
            return QStringLiteral("Хочет помыться");
        case Stat::Relief:
            return QStringLiteral("Хочет в туалет");
    }
    return {};
}

}  // namespace

QString AgeInWords(int age) {
    // Widened before the sign is dropped, since the lowest int has no positive int counterpart.
    const long long n = std::llabs(static_cast<long long>(age));
    const long long lastTwo = n % 100;
    const long long last = n % 10;
    const char16_t* word = u"лет";
    // The last two digits matter because the teens break the rule of the last: 21 gives 1 and 21,
    // so год, but 11 keeps лет.
    if (last == 1 && lastTwo != 11) {
        word = u"год";
    } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        // 23 gives 3 and 23, so года; 13 also ends in 3 but falls within 12 to 14 and keeps лет.
        word = u"года";
    }
    return QString::number(age) + u' ' + QString::fromUtf16(word);
}

QString TrayToolTip(const PetState& state, const Needs& needs) {
    QStringList lines{kApplicationTitle + QStringLiteral(", ") + AgeInWords(state.Age)};
    if (needs.ended) {
        lines.append(QStringLiteral("Жизнь закончилась"));
        return lines.join(u'\n');
    }
    if (needs.asleep) {
        lines.append(QStringLiteral("Спит"));
    }
    for (const Stat stat : needs.wanting) {
        lines.append(NeedInWords(stat));
    }
    if (!needs.asleep && needs.wanting.empty()) {
        lines.append(QStringLiteral("Всем доволен"));
    }
    return lines.join(u'\n');
}

Face FaceOf(const Needs& needs) {
    if (needs.ended) {
        return Face::Ended;
    }
    if (needs.asleep) {
        return Face::Asleep;
    }
    // Neglect is tested before plain wants, so a pet with both shows the graver face.
    if (!needs.neglected.empty()) {
        return Face::Neglected;
    }
    if (!needs.wanting.empty()) {
        return Face::NeedsCare;
    }
    return Face::Content;
}

QString NeglectCall(Stat stat) {
    switch (stat) {
        case Stat::Health:
            return QStringLiteral("Пухлёнышу нездоровится. Полечите его, пожалуйста.");
        case Stat::Satiety:
            return QStringLiteral("Пухлёныш очень проголодался. Покормите его, пожалуйста!");
        case Stat::Company:
            return QStringLiteral("Пухлёнышу одиноко. Поговорите с ним немножко.");
        case Stat::Rest:
            return QStringLiteral("Пухлёныш засыпает на ходу. Уложите его спать.");
        case Stat::Hygiene:
            return QStringLiteral("Пухлёныш совсем испачкался. Пора в душ!");
        case Stat::Relief:
            return QStringLiteral("Пухлёнышу очень нужно в туалет.");
        // Mood has no plea of its own and takes the general one below.
        case Stat::Mood:
            break;
    }
    return QStringLiteral("Пухлёныш зовёт вас.");
}

QString EndCall(const PetState& state) {
    // Only an age exactly equal to kFinalAge counts as a full life; any other is told as a loss.
    if (state.Age == kFinalAge) {
        return QStringLiteral("Пухлёныш прожил долгую счастливую жизнь. Спасибо, что были рядом.");
    }
    return QStringLiteral("Пухлёныш ушёл от нас. Можно завести нового: кнопка «Новая».");
}
