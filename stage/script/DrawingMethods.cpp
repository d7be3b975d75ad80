// The drawing methods of MovieClip: lines, solid and gradient fills, into the clip's Drawing.
#include <algorithm>
#include <cmath>
#include <string>

#include "stage/script/ArrayObject.h"
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"
#include "stage/script/Drawing.h"

namespace script {

namespace {

// SWF counts 20 twips to a pixel, while scripts give pixels.
constexpr double kTwips = 20;
// The gradient square is 32768 twips wide: a box's size is given against it in pixels.
constexpr double kGradientSquare = 1638.4;

// The drawing a method edits. An edit adds a few records and may add a style array: that is
// counted against the memory budget first (the clip's object counts the drawing from the next
// collection on).
Drawing* Target(Vm& vm, const Value& self) {
    Clip* clip = vm.ClipOf(self);
    if (clip == nullptr) {
        return nullptr;
    }
    // Charged before the arguments are looked at, so a call that ends up drawing nothing is
    // charged as well.
    vm.heap.Charge(4 * sizeof(swf::ShapeRecord) + sizeof(swf::Styles) + sizeof(swf::FillStyle) +
                   sizeof(swf::LineStyle));
    return clip->Graphics(true);
}

// A coordinate in twips, or false for what is not a finite number.
bool Twips(Vm& vm, const Value& v, std::int32_t& out) {
    const double n = ToNumber(vm, v);
    if (!std::isfinite(n)) {
        return false;
    }
    // 1.03 pixels are 20.6 twips and become 21. The clamp keeps the cast in range, and also the
    // difference of two coordinates: at most 2e9, which still fits 32 bits when an edge is made
    // relative.
    out = std::int32_t(std::clamp(std::round(n * kTwips), -1e9, 1e9));
    return true;
}

swf::Rgba Color(Vm& vm, const Value& rgb, const Value& alpha) {
    // The colour wraps to 32 bits and only the low 24 count, as 0xRRGGBB.
    const std::uint32_t c = std::uint32_t(ToInt32(ToNumber(vm, rgb)));
    double a = alpha.IsUndefined() ? 100 : ToNumber(vm, alpha);
    // Alpha is a percentage: 50 gives 127.5, rounded to 128. What is not a finite number counts as
    // opaque, and values outside 0 to 100 go to the nearer end.
    a = std::isfinite(a) ? std::clamp(a, 0.0, 100.0) : 100;
    return {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c),
            std::uint8_t(std::lround(a * 255 / 100))};
}

Value LineStyle(Vm& vm, const Value& self, Args& args) {
    Drawing* d = Target(vm, self);
    if (d == nullptr) {
        return Value();
    }
    const double thickness = ToNumber(vm, Arg(args, 0));
    // The nullish test is needed beside the NaN test: up to SWF 6 undefined reads as 0, which
    // would set a line of width 0 instead of removing it.
    if (Arg(args, 0).IsNullish() || std::isnan(thickness)) {
        d->SetLine(std::nullopt);
        return Value();
    }
    swf::LineStyle line;
    // The thickness is in pixels, so 2.5 becomes 50 twips. The upper limit of 255 pixels is 5100
    // twips, well within 16 bits; an infinite thickness is clamped to it too.
    line.width = std::uint16_t(std::lround(std::clamp(thickness, 0.0, 255.0) * kTwips));
    line.color = Color(vm, Arg(args, 1), Arg(args, 2));
    // An argument that is no string counts as "normal", which scales the width both ways. A string
    // other than the three names turns off both.
    const std::string scale = Arg(args, 4).IsString() ? Arg(args, 4).AsString() : "normal";
    line.scaleX = scale == "normal" || scale == "horizontal";
    line.scaleY = scale == "normal" || scale == "vertical";
    const std::string caps = Arg(args, 5).IsString() ? Arg(args, 5).AsString() : "round";
    // Both ends get the same cap. Here, and for the joint below, an unknown name falls back to
    // round.
    line.startCap = line.endCap = caps == "none"     ? swf::Cap::None
                                  : caps == "square" ? swf::Cap::Square
                                                     : swf::Cap::Round;
    const std::string joint = Arg(args, 6).IsString() ? Arg(args, 6).AsString() : "round";
    line.join = joint == "miter"   ? swf::Join::Miter
                : joint == "bevel" ? swf::Join::Bevel
                                   : swf::Join::Round;
    const double miter = ToNumber(vm, Arg(args, 7));
    // A limit that is not a finite number becomes 3; others are held between 1 and 255.
    line.miterLimit = std::isfinite(miter) ? std::clamp(miter, 1.0, 255.0) : 3;
    d->SetLine(line);
    return Value();
}

Value BeginFill(Vm& vm, const Value& self, Args& args) {
    Drawing* d = Target(vm, self);
    if (d == nullptr) {
        return Value();
    }
    // Without a colour the call only ends the open fill, so later edges are unfilled.
    if (Arg(args, 0).IsNullish()) {
        d->EndFill();
        return Value();
    }
    swf::FillStyle fill;
    fill.color = Color(vm, Arg(args, 0), Arg(args, 1));
    d->BeginFill(fill);
    return Value();
}

std::vector<Value> Elements(Vm& vm, const Value& v) {
    // Primitives and objects that are not arrays give an empty list, which makes GradientFill
    // return no gradient.
    auto* array = dynamic_cast<ArrayObject*>(v.ObjectOrNull());
    return array != nullptr ? ElementsOf(vm, array) : std::vector<Value>{};
}

// A field that is missing or not a finite number counts as 0, so that no NaN or infinity reaches a
// matrix.
double NumberIn(Vm& vm, Object* o, const char* name) {
    const double n = ToNumber(vm, o->Get(vm, name));
    return std::isfinite(n) ? n : 0;
}

// The gradient's square to the clip's space: a box {matrixType: "box", x, y, w, h, r} or a
// matrix {a, b, c, d, tx, ty} in pixels.
swf::Matrix GradientMatrix(Vm& vm, Object* o) {
    swf::Matrix m;
    // With no object the matrix keeps its default value.
    if (o == nullptr) {
        return m;
    }
    if (ToString(vm, o->Get(vm, "matrixType")) == "box") {
        const double w = NumberIn(vm, o, "w");
        const double h = NumberIn(vm, o, "h");
        const double r = NumberIn(vm, o, "r");
        // The scale shrinks the square to the box: for w = 200 and r = 0, a is 200 / 1638.4, about
        // 0.122, and 32768 twips times that are 4000, or 200 pixels. The angle r is in radians.
        m.a = std::cos(r) * w / kGradientSquare;
        m.b = std::sin(r) * h / kGradientSquare;
        m.c = -std::sin(r) * w / kGradientSquare;
        m.d = std::cos(r) * h / kGradientSquare;
        // The gradient square is centred on the origin, so the translation goes to the middle of
        // the box. With x = 10 and w = 200 it is (10 + 100) * 20 = 2200 twips.
        m.tx = (NumberIn(vm, o, "x") + w / 2) * kTwips;
        m.ty = (NumberIn(vm, o, "y") + h / 2) * kTwips;
        return m;
    }
    // These four map twips to twips and stay as they are; only the translation is in pixels and
    // needs scaling. An a of 0.5 makes the square 16384 twips wide, or 819.2 pixels.
    m.a = NumberIn(vm, o, "a");
    m.b = NumberIn(vm, o, "b");
    m.c = NumberIn(vm, o, "c");
    m.d = NumberIn(vm, o, "d");
    m.tx = NumberIn(vm, o, "tx") * kTwips;
    m.ty = NumberIn(vm, o, "ty") * kTwips;
    return m;
}

// The gradient of beginGradientFill's and lineGradientStyle's arguments: type, colours,
// alphas, ratios, matrix, spread, interpolation and focal point; none when they name none.
std::optional<swf::FillStyle> GradientFill(Vm& vm, Args& args) {
    // The matrix argument has to be there, though it need not be an object.
    if (args.size() < 5) {
        return std::nullopt;
    }
    const std::string type = ToString(vm, args[0]);
    const std::vector<Value> colors = Elements(vm, args[1]);
    const std::vector<Value> alphas = Elements(vm, args[2]);
    const std::vector<Value> ratios = Elements(vm, args[3]);
    // The shortest list decides: three colours, two alphas and three ratios make two stops. More
    // than 15 stops are cut off.
    const std::size_t count =
        std::min({colors.size(), alphas.size(), ratios.size(), std::size_t{15}});
    // The type must match exactly, in lower case. An empty list among the three also means no
    // gradient.
    if ((type != "linear" && type != "radial") || count == 0) {
        return std::nullopt;
    }
    swf::FillStyle fill;
    fill.type = type == "linear" ? swf::FillType::LinearGradient : swf::FillType::RadialGradient;
    for (std::size_t i = 0; i < count; ++i) {
        // Ratios run from 0 to 255 and lose their fraction, so 127.5 is stored as 127. Stops keep
        // the order of the script's arrays.
        const double ratio = ToNumber(vm, ratios[i]);
        fill.gradient.stops.push_back(
            {std::uint8_t(std::isfinite(ratio) ? std::clamp(ratio, 0.0, 255.0) : 0),
             Color(vm, colors[i], alphas[i])});
    }
    fill.matrix = GradientMatrix(vm, args[4].ObjectOrNull());
    const std::string spread = ToString(vm, Arg(args, 5));
    // A missing or unknown spread means pad.
    fill.gradient.spread = spread == "reflect"  ? swf::Spread::Reflect
                           : spread == "repeat" ? swf::Spread::Repeat
                                                : swf::Spread::Pad;
    if (ToString(vm, Arg(args, 6)) == "linearRGB") {
        fill.gradient.interpolation = swf::Interpolation::LinearRgb;
    }
    const double focal = ToNumber(vm, Arg(args, 7));
    // A focal point of 0 is the centre, which a plain radial gradient has already. A missing
    // argument reads as 0 or NaN, depending on the SWF version, and both leave the gradient
    // radial.
    if (fill.type == swf::FillType::RadialGradient && std::isfinite(focal) && focal != 0) {
        fill.type = swf::FillType::FocalGradient;
        fill.gradient.focalPoint = std::clamp(focal, -1.0, 1.0);
    }
    return fill;
}

Value BeginGradientFill(Vm& vm, const Value& self, Args& args) {
    if (Drawing* d = Target(vm, self)) {
        if (const std::optional<swf::FillStyle> fill = GradientFill(vm, args)) {
            d->BeginFill(*fill);
        } else {
            // Arguments that name no gradient still end the open fill.
            d->EndFill();
        }
    }
    return Value();
}

Value LineGradientStyle(Vm& vm, const Value& self, Args& args) {
    Drawing* d = Target(vm, self);
    const std::optional<swf::FillStyle> fill = GradientFill(vm, args);
    // Unlike beginGradientFill, arguments that name no gradient change nothing here. The drawing
    // needs a line already set, since SetLineFill ignores the call without one; a later lineStyle
    // replaces the gradient.
    if (d != nullptr && fill) {
        d->SetLineFill(*fill);
    }
    return Value();
}

// beginBitmapFill(bitmap, matrix, repeat = true, smoothing = false): the matrix maps the
// bitmap's pixels to the clip's.
Value BeginBitmapFill(Vm& vm, const Value& self, Args& args) {
    Drawing* d = Target(vm, self);
    if (d == nullptr) {
        return Value();
    }
    std::shared_ptr<const BitmapPixels> pixels = PixelsOf(vm, Arg(args, 0));
    // Without pixels nothing new starts, but the fill that was open ends.
    if (!pixels) {
        d->EndFill();
        return Value();
    }
    swf::FillStyle fill;
    // The fill matrix goes from bitmap pixels to twips, so without a matrix argument one bitmap
    // pixel covers one pixel of the clip.
    fill.matrix = {kTwips, 0, 0, kTwips, 0, 0};
    if (Object* m = Arg(args, 1).ObjectOrNull()) {
        // Here all six fields are scaled, unlike in GradientMatrix, because the source is measured
        // in pixels: an a of 2 makes 40 twips for each bitmap pixel.
        fill.matrix = {NumberIn(vm, m, "a") * kTwips,  NumberIn(vm, m, "b") * kTwips,
                       NumberIn(vm, m, "c") * kTwips,  NumberIn(vm, m, "d") * kTwips,
                       NumberIn(vm, m, "tx") * kTwips, NumberIn(vm, m, "ty") * kTwips};
    }
    // Undefined is tested separately because ToBoolean would read it as false, while a missing
    // repeat means true. Smoothing has false as its default and needs no such test.
    fill.bitmapRepeat = Arg(args, 2).IsUndefined() || ToBoolean(vm, Arg(args, 2));
    fill.bitmapSmoothed = ToBoolean(vm, Arg(args, 3));
    d->BeginBitmapFill(std::move(pixels), fill);
    return Value();
}

Value EndFill(Vm& vm, const Value& self, Args&) {
    if (Drawing* d = Target(vm, self)) {
        d->EndFill();
    }
    return Value();
}

// A pen's move or line to (x, y); what is not a pair of finite numbers does nothing.
Value PenTo(Vm& vm, const Value& self, Args& args,
            void (Drawing::*to)(std::int32_t, std::int32_t)) {
    std::int32_t x = 0, y = 0;
    Drawing* d = Target(vm, self);
    // Both coordinates are converted before the drawing is touched, so a bad y does not leave the
    // pen half moved. Arguments past the second are ignored.
    if (d != nullptr && args.size() >= 2 && Twips(vm, args[0], x) && Twips(vm, args[1], y)) {
        (d->*to)(x, y);
    }
    return Value();
}

// A rejected move, such as to (NaN, 5), leaves the open contour unclosed as well as the pen in
// place.
Value MoveTo(Vm& vm, const Value& self, Args& args) {
    return PenTo(vm, self, args, &Drawing::MoveTo);
}

Value LineTo(Vm& vm, const Value& self, Args& args) {
    return PenTo(vm, self, args, &Drawing::LineTo);
}

Value CurveTo(Vm& vm, const Value& self, Args& args) {
    std::int32_t cx = 0, cy = 0, x = 0, y = 0;
    Drawing* d = Target(vm, self);
    // All four numbers must be finite, or the whole curve is dropped and the pen stays where it
    // was.
    if (d != nullptr && args.size() >= 4 && Twips(vm, args[0], cx) && Twips(vm, args[1], cy) &&
        Twips(vm, args[2], x) && Twips(vm, args[3], y)) {
        d->CurveTo(cx, cy, x, y);
    }
    return Value();
}

Value Clear(Vm& vm, const Value& self, Args&) {
    if (Clip* clip = vm.ClipOf(self)) {
        // Does not go through Target: clearing adds no records, so nothing is charged, and a clip
        // that gives no drawing here has nothing to clear.
        if (Drawing* d = clip->Graphics(false)) {
            d->Clear();
        }
    }
    return Value();
}

// attachBitmap(bitmap, depth, pixelSnapping, smoothing): the bitmap as it is now, at a depth.
Value AttachBitmap(Vm& vm, const Value& self, Args& args) {
    Clip* clip = vm.ClipOf(self);
    std::shared_ptr<const BitmapPixels> pixels = PixelsOf(vm, Arg(args, 0));
    const double depth = ToNumber(vm, Arg(args, 1));
    if (clip != nullptr && clip->IsMovieClip() && pixels && std::isfinite(depth)) {
        // The clamp comes before the cast and its limits fit an int, so a huge depth cannot
        // overflow. A fraction is cut off: 3.7 becomes 3.
        clip->AttachBitmap(std::move(pixels), int(std::clamp(depth, -16384.0, 2130690045.0)),
                           ToBoolean(vm, Arg(args, 3)));
    }
    return Value();
}

}  // namespace

// The functions keep no state of their own and find the clip from the value they are called on, so
// one set on the prototype serves every clip that inherits from it.
void InstallDrawingMethods(Vm& vm, Object* proto) {
    vm.Method(proto, "attachBitmap", AttachBitmap);
    vm.Method(proto, "lineStyle", LineStyle);
    vm.Method(proto, "beginFill", BeginFill);
    vm.Method(proto, "beginGradientFill", BeginGradientFill);
    vm.Method(proto, "beginBitmapFill", BeginBitmapFill);
    vm.Method(proto, "lineGradientStyle", LineGradientStyle);
    vm.Method(proto, "endFill", EndFill);
    vm.Method(proto, "moveTo", MoveTo);
    vm.Method(proto, "lineTo", LineTo);
    vm.Method(proto, "curveTo", CurveTo);
    vm.Method(proto, "clear", Clear);
}

}  // namespace script
