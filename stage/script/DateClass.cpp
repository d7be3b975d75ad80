#include <cmath>
#include <cstdio>
#include <string>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

constexpr double kMsPerDay = 86'400'000;
constexpr double kMaxTime = 8.64e15;
// Flash reads some numbers into 32-bit integers as the processor does: NaN, the infinities and
// what lies out of range all become the lowest integer.
constexpr double kLowestInt = -2147483648.0;

double ProcessorInt(double v) {
    return v > kLowestInt - 1 && v < -kLowestInt ? std::trunc(v) : kLowestInt;
}

double Day(double t) {
    return std::floor(t / kMsPerDay);
}

double Modulo(double a, double b) {
    const double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

double DayFromYear(double y) {
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

bool IsLeap(double y) {
    return Modulo(y, 4) == 0 && (Modulo(y, 100) != 0 || Modulo(y, 400) == 0);
}

// Flash estimates the year in a 32-bit integer: past its range the estimate stays at the
// lowest integer from 1970, uncorrected.
double YearFromTime(double t) {
    const double estimate = ProcessorInt(std::floor(t / (kMsPerDay * 365.2425)));
    if (estimate == kLowestInt) {
        return kLowestInt + 1970;
    }
    double y = estimate + 1970;
    while (DayFromYear(y) * kMsPerDay > t) {
        --y;
    }
    while (DayFromYear(y + 1) * kMsPerDay <= t) {
        ++y;
    }
    return y;
}

// Days from the year's start to the first of each month.
double MonthStart(int month, bool leap) {
    static constexpr int kStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kStarts[month] + (leap && month >= 2 ? 1 : 0);
}

struct Fields {
    double year, month, date, hours, minutes, seconds, ms, weekDay;
};

// The hour as Flash's getters count it: from the time times the reciprocal of an hour, so that
// a time just before a whole hour far from 1970 reads as that hour.
double HourOf(double t) {
    double hours = std::floor(t * (1 / 3'600'000.0));
    if ((hours + 1) * 3'600'000 <= t) {
        ++hours;
    }
    return Modulo(hours, 24);
}

// The fields of a time; `readHour` reads the hour as the getters and toString do.
Fields Split(double t, bool readHour = false) {
    if (std::isinf(t)) {
        // Each field is the lowest integer the processor makes of an infinite time, moved once
        // into its range as a negative remainder is.
        return Fields{kLowestInt + 1970, 0,
                      kLowestInt + 1,    kLowestInt + 24,
                      kLowestInt + 60,   kLowestInt + 60,
                      kLowestInt + 1000, kLowestInt + 7};
    }
    Fields f{};
    f.year = YearFromTime(t);
    const double inYear = Day(t) - DayFromYear(f.year);
    const bool leap = IsLeap(f.year);
    int month = 11;
    while (month > 0 && MonthStart(month, leap) > inYear) {
        --month;
    }
    f.month = month;
    f.date = inYear - MonthStart(month, leap) + 1;
    f.hours = readHour ? HourOf(t) : Modulo(std::floor(t / 3'600'000), 24);
    f.minutes = Modulo(std::floor(t / 60'000), 60);
    f.seconds = Modulo(std::floor(t / 1000), 60);
    f.ms = Modulo(std::floor(t), 1000);
    f.weekDay = Modulo(Day(t) + 4, 7);
    return f;
}

// The day number of a date; an infinite date gives an infinite day.
double MakeDay(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month)) {
        return NAN;
    }
    const double y = std::trunc(year) + std::floor(std::trunc(month) / 12);
    const int m = int(Modulo(std::trunc(month), 12));
    return DayFromYear(y) + MonthStart(m, IsLeap(y)) + std::trunc(date) - 1;
}

double MakeTime(double h, double m, double s, double ms) {
    return std::trunc(h) * 3'600'000 + std::trunc(m) * 60'000 + std::trunc(s) * 1000 +
           std::trunc(ms);
}

double TimeClip(double t) {
    return std::isfinite(t) && std::fabs(t) <= kMaxTime ? t + 0.0 : NAN;
}

double Compose(const Fields& f) {
    return MakeDay(f.year, f.month, f.date) * kMsPerDay +
           MakeTime(f.hours, f.minutes, f.seconds, f.ms);
}

double Offset(Vm& vm, double utc) {
    return vm.Host().LocalOffsetMinutes(utc) * 60'000;
}

double ToLocal(Vm& vm, double utc) {
    return utc + Offset(vm, utc);
}

double ToUtc(Vm& vm, double local) {
    return local - Offset(vm, local - Offset(vm, local));
}

std::string Format(Vm& vm, double t) {
    if (!std::isfinite(t)) {
        return "Invalid Date";
    }
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const double offset = vm.Host().LocalOffsetMinutes(t);
    const Fields f = Split(t + offset * 60'000, true);
    const double absolute = std::fabs(offset);
    char text[96];
    std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %.0f",
                  kDays[int(f.weekDay)], kMonths[int(f.month)], int(ProcessorInt(f.date)),
                  int(f.hours), int(f.minutes), int(f.seconds), offset < 0 ? '-' : '+',
                  int(absolute / 60), int(std::fmod(absolute, 60)), f.year);
    return text;
}

Object* DateOf(const Value& self) {
    Object* o = self.ObjectOrNull();
    return o != nullptr && o->Kind() == ObjectKind::Date ? o : nullptr;
}

double Now(Vm& vm) {
    return std::floor(vm.Host().WallClockMilliseconds());
}

// Years below 100 given to the constructor and UTC count from 1900 (-1 is 1899); the year is
// then read as a 32-bit integer, so that NaN is the lowest one.
double FromArgs(Vm& vm, Args& args) {
    double n[7] = {NAN, 0, 1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < args.size() && i < 7; ++i) {
        n[i] = ToNumber(vm, args[i]);
    }
    if (n[0] < 100) {
        n[0] += 1900;
    }
    n[0] = ProcessorInt(n[0]);
    return MakeDay(n[0], n[1], n[2]) * kMsPerDay + MakeTime(n[3], n[4], n[5], n[6]);
}

Value DateConstruct(Vm& vm, const Value&, Args& args) {
    Object* date = vm.heap.Make<Object>(vm.dateProto, ObjectKind::Date);
    double t;
    if (args.empty()) {
        t = Now(vm);
    } else if (args.size() == 1) {
        Object* other = DateOf(args[0]);
        t = other != nullptr ? other->nativeNumber : ToNumber(vm, args[0]);
    } else {
        t = ToUtc(vm, FromArgs(vm, args));
    }
    date->nativeNumber = t;
    return Value(date);
}

Value DateCall(Vm& vm, const Value&, Args&) {
    return Value(Format(vm, Now(vm)));
}

Value DateUtc(Vm& vm, const Value&, Args& args) {
    return args.size() < 2 ? Value() : Value(FromArgs(vm, args));
}

enum class Part { Year, Month, Date, Hours, Minutes, Seconds, Ms, WeekDay, FullYearMinus1900 };

template <Part P, bool Utc>
Value Getter(Vm& vm, const Value& self, Args&) {
    Object* d = DateOf(self);
    if (d == nullptr) {
        return Value();
    }
    if (std::isnan(d->nativeNumber)) {
        return Value(NAN);
    }
    const Fields f = Split(Utc ? d->nativeNumber : ToLocal(vm, d->nativeNumber), true);
    switch (P) {
        case Part::Year:
            return Value(f.year);
        case Part::FullYearMinus1900:
            return Value(f.year - 1900);
        case Part::Month:
            return Value(f.month);
        case Part::Date:
            return Value(f.date);
        case Part::Hours:
            return Value(f.hours);
        case Part::Minutes:
            return Value(f.minutes);
        case Part::Seconds:
            return Value(f.seconds);
        case Part::Ms:
            return Value(f.ms);
        case Part::WeekDay:
            return Value(f.weekDay);
    }
    return Value();
}

// A setter replaces the fields from `First` on with its arguments; fields past the arguments
// keep their value, and a date that is no time stays none. Flash reads a month that is NaN
// as January, and the arguments of setMinutes as 32-bit integers.
template <Part First, int Count, bool Utc>
Value Setter(Vm& vm, const Value& self, Args& args) {
    Object* d = DateOf(self);
    if (d == nullptr) {
        return Value();
    }
    double t = d->nativeNumber;
    if (!std::isfinite(t)) {
        d->nativeNumber = NAN;
        return Value(NAN);
    }
    Fields f = Split(Utc ? t : ToLocal(vm, t));
    double* fields[] = {&f.year, &f.month, &f.date, &f.hours, &f.minutes, &f.seconds, &f.ms};
    const int first = First == Part::FullYearMinus1900 ? 0 : int(First);
    if (args.empty()) {
        *fields[first] = NAN;
    }
    for (int i = 0; i < Count && std::size_t(i) < args.size(); ++i) {
        *fields[first + i] = ToNumber(vm, args[std::size_t(i)]);
    }
    if (First == Part::Month && std::isnan(f.month)) {
        f.month = 0;
    }
    if (First == Part::Minutes) {
        for (int i = 0; i < Count; ++i) {
            *fields[first + i] = ProcessorInt(*fields[first + i]);
        }
    }
    if (First == Part::FullYearMinus1900 && std::isfinite(f.year) && std::trunc(f.year) >= 0 &&
        std::trunc(f.year) <= 99) {
        f.year = 1900 + std::trunc(f.year);
    }
    const double composed = Compose(f);
    d->nativeNumber = TimeClip(Utc ? composed : ToUtc(vm, composed));
    return Value(d->nativeNumber);
}

Value GetTime(Vm&, const Value& self, Args&) {
    Object* d = DateOf(self);
    return d != nullptr ? Value(d->nativeNumber) : Value();
}

Value SetTime(Vm& vm, const Value& self, Args& args) {
    Object* d = DateOf(self);
    if (d == nullptr) {
        return Value();
    }
    d->nativeNumber = std::trunc(TimeClip(ToNumber(vm, Arg(args, 0))));
    return Value(d->nativeNumber);
}

Value GetTimezoneOffset(Vm& vm, const Value& self, Args&) {
    Object* d = DateOf(self);
    if (d == nullptr) {
        return Value();
    }
    // Flash takes the offset as the difference the local time makes, so that far from 1970
    // it keeps the rounding of that sum.
    const double t = d->nativeNumber;
    return Value(std::isfinite(t) ? (t - ToLocal(vm, t)) / 60'000 : NAN);
}

Value DateToString(Vm& vm, const Value& self, Args&) {
    Object* d = DateOf(self);
    return Value(d != nullptr ? Format(vm, d->nativeNumber) : "Invalid Date");
}

}  // namespace

void InstallDate(Vm& vm) {
    vm.dateProto = vm.NewObject();
    Object* ctor = vm.NewClass(vm.dateProto, DateCall, DateConstruct);
    vm.Method(ctor, "UTC", DateUtc, 7);
    Object* p = vm.dateProto;
    vm.Method(p, "getTime", GetTime);
    vm.Method(p, "valueOf", GetTime);
    vm.Method(p, "setTime", SetTime);
    vm.Method(p, "toString", DateToString);
    vm.Method(p, "getTimezoneOffset", GetTimezoneOffset);
    vm.Method(p, "getFullYear", Getter<Part::Year, false>);
    vm.Method(p, "getYear", Getter<Part::FullYearMinus1900, false>);
    vm.Method(p, "getMonth", Getter<Part::Month, false>);
    vm.Method(p, "getDate", Getter<Part::Date, false>);
    vm.Method(p, "getDay", Getter<Part::WeekDay, false>);
    vm.Method(p, "getHours", Getter<Part::Hours, false>);
    vm.Method(p, "getMinutes", Getter<Part::Minutes, false>);
    vm.Method(p, "getSeconds", Getter<Part::Seconds, false>);
    vm.Method(p, "getMilliseconds", Getter<Part::Ms, false>);
    vm.Method(p, "getUTCFullYear", Getter<Part::Year, true>);
    vm.Method(p, "getUTCYear", Getter<Part::FullYearMinus1900, true>);
    vm.Method(p, "getUTCMonth", Getter<Part::Month, true>);
    vm.Method(p, "getUTCDate", Getter<Part::Date, true>);
    vm.Method(p, "getUTCDay", Getter<Part::WeekDay, true>);
    vm.Method(p, "getUTCHours", Getter<Part::Hours, true>);
    vm.Method(p, "getUTCMinutes", Getter<Part::Minutes, true>);
    vm.Method(p, "getUTCSeconds", Getter<Part::Seconds, true>);
    vm.Method(p, "getUTCMilliseconds", Getter<Part::Ms, true>);
    vm.Method(p, "setFullYear", Setter<Part::Year, 3, false>);
    vm.Method(p, "setYear", Setter<Part::FullYearMinus1900, 3, false>);
    vm.Method(p, "setMonth", Setter<Part::Month, 2, false>);
    vm.Method(p, "setDate", Setter<Part::Date, 1, false>);
    vm.Method(p, "setHours", Setter<Part::Hours, 4, false>);
    vm.Method(p, "setMinutes", Setter<Part::Minutes, 3, false>);
    vm.Method(p, "setSeconds", Setter<Part::Seconds, 2, false>);
    vm.Method(p, "setMilliseconds", Setter<Part::Ms, 1, false>);
    vm.Method(p, "setUTCFullYear", Setter<Part::Year, 3, true>);
    vm.Method(p, "setUTCMonth", Setter<Part::Month, 2, true>);
    vm.Method(p, "setUTCDate", Setter<Part::Date, 1, true>);
    vm.Method(p, "setUTCHours", Setter<Part::Hours, 4, true>);
    vm.Method(p, "setUTCMinutes", Setter<Part::Minutes, 3, true>);
    vm.Method(p, "setUTCSeconds", Setter<Part::Seconds, 2, true>);
    vm.Method(p, "setUTCMilliseconds", Setter<Part::Ms, 1, true>);
    vm.global->Define(vm, "Date", Value(ctor), kDontEnum);
}

}  // namespace script
