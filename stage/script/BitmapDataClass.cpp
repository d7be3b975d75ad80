#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// The copies of bitmaps the display shows for scripts, in all; one past it is not shown.
constexpr std::size_t kMaxShownBitmapBytes = std::size_t{128} << 20;

// Colour channels scaled by alpha, rounded; and back, rounding halves down.
std::uint32_t Premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0xff) {
        return argb;
    }
    std::uint32_t out = a << 24;
    for (int shift : {16, 8, 0}) {
        out |= ((((argb >> shift) & 0xffu) * a + 127) / 255) << shift;
    }
    return out;
}

std::uint32_t Unpremultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0xff || a == 0) {
        return a == 0 ? 0 : argb;
    }
    std::uint32_t out = a << 24;
    for (int shift : {16, 8, 0}) {
        const std::uint32_t c = (((argb >> shift) & 0xffu) * 255 + a / 2 - 1) / a;
        out |= std::min(c, 0xffu) << shift;
    }
    return out;
}

// A BitmapData: premultiplied ARGB pixels, row by row. Until something writes to it, a bitmap is
// only its fill colour; its pixels, once made, count against the script heap's budget while it
// lives.
class BitmapObject : public Object {
public:
    BitmapObject(Object* proto, int width, int height, bool transparent, std::uint32_t fill)
        : Object(proto),
          width(width),
          height(height),
          transparent(transparent),
          fill(Stored(fill)) {}

    std::size_t OwnedBytes() const override { return pixels.size() * sizeof(std::uint32_t); }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t Pixel(int x, int y) const { return pixels.empty() ? fill : pixels[Index(x, y)]; }
    // The pixel to write, making the pixels first.
    std::uint32_t& At(Vm& vm, int x, int y) {
        if (pixels.empty()) {
            vm.heap.Charge(std::size_t(width) * std::size_t(height) * sizeof(std::uint32_t));
            pixels.assign(std::size_t(width) * std::size_t(height), fill);
        }
        return pixels[Index(x, y)];
    }
    // The stored form of a colour: an opaque bitmap keeps every pixel's alpha full.
    std::uint32_t Stored(std::uint32_t argb) const {
        return transparent ? Premultiply(argb) : argb | 0xff000000u;
    }

    int width;
    int height;
    bool transparent;
    bool disposed = false;
    std::uint32_t fill;
    std::vector<std::uint32_t> pixels;  // empty: every pixel is `fill`

private:
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(width) + std::size_t(x);
    }
};

BitmapObject* Bitmap(const Value& self) {
    auto* b = dynamic_cast<BitmapObject*>(self.ObjectOrNull());
    return b != nullptr && !b->disposed ? b : nullptr;
}

int IntArg(Vm& vm, Args& args, std::size_t i) {
    return int(ToInt32(ToNumber(vm, Arg(args, i))));
}

std::uint32_t ColorArg(Vm& vm, Args& args, std::size_t i) {
    return ToUint32(ToNumber(vm, Arg(args, i)));
}

// Older players take sides up to 2880 pixels; from SWF 10 on, sides below 8192 and fewer than
// 2^24 pixels in all.
bool SizeAllowed(int version, int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (version < 10) {
        return width <= 2880 && height <= 2880;
    }
    return width < 8192 && height < 8192 && std::int64_t(width) * height < (std::int64_t{1} << 24);
}

Value FlashClass(Vm& vm, const char* package, const char* name) {
    Object* flash = vm.global->Get(vm, "flash").ObjectOrNull();
    Object* p = flash != nullptr ? flash->Get(vm, package).ObjectOrNull() : nullptr;
    return p != nullptr ? p->Get(vm, name) : Value();
}

Object* Proto(Vm& vm) {
    Object* ctor = FlashClass(vm, "display", "BitmapData").ObjectOrNull();
    return ctor != nullptr ? ctor->Get(vm, "prototype").ObjectOrNull() : nullptr;
}

BitmapObject* Make(Vm& vm, int width, int height, bool transparent, std::uint32_t fill) {
    return vm.heap.Make<BitmapObject>(Proto(vm), width, height, transparent, fill);
}

// new BitmapData(width, height, transparent = true, fillColor = 0xFFFFFFFF): undefined when the
// size is not one the player allows.
Value Construct(Vm& vm, const Value&, Args& args) {
    const int width = IntArg(vm, args, 0);
    const int height = IntArg(vm, args, 1);
    if (!SizeAllowed(vm.Version(), width, height)) {
        return Value();
    }
    const bool transparent = args.size() < 3 || ToBoolean(vm, args[2]);
    const std::uint32_t fill = args.size() < 4 ? 0xffffffffu : ColorArg(vm, args, 3);
    return Value(Make(vm, width, height, transparent, fill));
}

Value Width(Vm&, const Value& self, Args&) {
    BitmapObject* b = Bitmap(self);
    return Value(b != nullptr ? double(b->width) : -1.0);
}

Value Height(Vm&, const Value& self, Args&) {
    BitmapObject* b = Bitmap(self);
    return Value(b != nullptr ? double(b->height) : -1.0);
}

Value Transparent(Vm&, const Value& self, Args&) {
    BitmapObject* b = Bitmap(self);
    return b != nullptr ? Value(b->transparent) : Value(-1.0);
}

Value RectangleOf(Vm& vm, const Value& self, Args&) {
    BitmapObject* b = Bitmap(self);
    if (b == nullptr) {
        return Value(-1.0);
    }
    Args box{Value(0.0), Value(0.0), Value(double(b->width)), Value(double(b->height))};
    return vm.Construct(FlashClass(vm, "geom", "Rectangle"), box);
}

// The colour at (x, y) through `mask`: 0 outside, -1 on a disposed bitmap.
Value ReadPixel(Vm& vm, const Value& self, Args& args, std::uint32_t mask) {
    BitmapObject* b = Bitmap(self);
    const int x = IntArg(vm, args, 0);
    const int y = IntArg(vm, args, 1);
    if (b == nullptr) {
        return Value(-1.0);
    }
    return Value(b->Contains(x, y) ? double(Unpremultiply(b->Pixel(x, y)) & mask) : 0.0);
}

Value GetPixel32(Vm& vm, const Value& self, Args& args) {
    return ReadPixel(vm, self, args, 0xffffffffu);
}

Value GetPixel(Vm& vm, const Value& self, Args& args) {
    return ReadPixel(vm, self, args, 0xffffffu);
}

Value SetPixel(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    const int x = IntArg(vm, args, 0);
    const int y = IntArg(vm, args, 1);
    if (b != nullptr && b->Contains(x, y)) {
        std::uint32_t& p = b->At(vm, x, y);
        p = b->Stored((p & 0xff000000u) | (ColorArg(vm, args, 2) & 0xffffffu));
    }
    return Value();
}

Value SetPixel32(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    const int x = IntArg(vm, args, 0);
    const int y = IntArg(vm, args, 1);
    if (b != nullptr && b->Contains(x, y)) {
        b->At(vm, x, y) = b->Stored(ColorArg(vm, args, 2));
    }
    return Value();
}

// floodFill(x, y, color): the 4-connected run of pixels equal to the one at (x, y) takes the
// colour. Answers 1 when it filled, 0 when the point lies outside or already has the colour, -1
// when called without all three or on a disposed bitmap.
Value FloodFill(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    if (b == nullptr || args.size() < 3) {
        return Value(-1.0);
    }
    const int x = IntArg(vm, args, 0);
    const int y = IntArg(vm, args, 1);
    const std::uint32_t c = b->Stored(ColorArg(vm, args, 2));
    if (!b->Contains(x, y) || b->Pixel(x, y) == c) {
        return Value(0.0);
    }
    const std::uint32_t from = b->Pixel(x, y);
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        if (!b->Contains(px, py) || b->Pixel(px, py) != from) {
            continue;
        }
        b->At(vm, px, py) = c;
        todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return Value(1.0);
}

// compare(other): 0 when equal; else a transparent bitmap holding, where colours differ, their
// difference with full alpha, where only alphas differ, white with the alpha difference.
// Negative answers: -1 on a disposed bitmap or without an argument, -2 when the argument is no
// live bitmap, -3 and -4 when widths or heights differ.
Value Compare(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    if (b == nullptr || args.empty()) {
        return Value(-1.0);
    }
    BitmapObject* other = Bitmap(args[0]);
    if (other == nullptr) {
        return Value(-2.0);
    }
    if (other->width != b->width) {
        return Value(-3.0);
    }
    if (other->height != b->height) {
        return Value(-4.0);
    }
    BitmapObject* out = nullptr;
    for (int y = 0; y < b->height; ++y) {
        for (int x = 0; x < b->width; ++x) {
            const std::uint32_t p = Unpremultiply(b->Pixel(x, y));
            const std::uint32_t q = Unpremultiply(other->Pixel(x, y));
            if (p == q) {
                continue;
            }
            std::uint32_t diff = 0;
            if ((p & 0xffffffu) != (q & 0xffffffu)) {
                diff = 0xff000000u;
                for (int shift : {16, 8, 0}) {
                    diff |= ((((p >> shift) & 0xffu) - ((q >> shift) & 0xffu)) & 0xffu) << shift;
                }
            } else {
                diff = ((((p >> 24) - (q >> 24)) & 0xffu) << 24) | 0xffffffu;
            }
            if (out == nullptr) {
                out = Make(vm, b->width, b->height, true, 0);
            }
            out->At(vm, x, y) = out->Stored(diff);
        }
    }
    return out != nullptr ? Value(out) : Value(0.0);
}

// The region a rectangle-like object names, clipped to the bitmap; false when a field is missing.
bool Region(Vm& vm, const BitmapObject& b, const Value& v, int& x0, int& y0, int& x1, int& y1) {
    Object* rect = v.ObjectOrNull();
    if (rect == nullptr) {
        return false;
    }
    double f[4];
    const char* names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const Value field = rect->Get(vm, names[i]);
        if (field.IsUndefined()) {
            return false;
        }
        f[i] = ToInteger(ToNumber(vm, field));
    }
    x0 = int(std::clamp(f[0], 0.0, double(b.width)));
    y0 = int(std::clamp(f[1], 0.0, double(b.height)));
    x1 = int(std::clamp(f[0] + f[2], 0.0, double(b.width)));
    y1 = int(std::clamp(f[1] + f[3], 0.0, double(b.height)));
    return true;
}

// fillRect(rect, color): the part of the rectangle inside the bitmap takes the colour.
Value FillRect(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (b == nullptr || !Region(vm, *b, Arg(args, 0), x0, y0, x1, y1)) {
        return Value();
    }
    const std::uint32_t c = b->Stored(ColorArg(vm, args, 1));
    if (x0 == 0 && y0 == 0 && x1 == b->width && y1 == b->height) {
        b->pixels = {};
        b->fill = c;
        return Value();
    }
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            b->At(vm, col, row) = c;
        }
    }
    return Value();
}

// colorTransform(rect, transform): each channel of each pixel in the region becomes
// channel * multiplier + offset, clamped. Answers -1, or -2 for a bad region, -3 for an
// argument that is no ColorTransform.
Value ColorTransformMethod(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    if (b == nullptr || args.size() < 2) {
        return Value(-1.0);
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!Region(vm, *b, args[0], x0, y0, x1, y1)) {
        return Value(-2.0);
    }
    Object* t = args[1].ObjectOrNull();
    if (t == nullptr || !IsInstance(vm, args[1], FlashClass(vm, "geom", "ColorTransform"))) {
        return Value(-3.0);
    }
    const char* names[] = {"alphaMultiplier", "redMultiplier", "greenMultiplier", "blueMultiplier",
                           "alphaOffset",     "redOffset",     "greenOffset",     "blueOffset"};
    double f[8];
    for (int i = 0; i < 8; ++i) {
        f[i] = ToNumber(vm, t->Get(vm, names[i]));
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = Unpremultiply(b->Pixel(x, y));
            std::uint32_t out = 0;
            for (int i = 0; i < 4; ++i) {
                const int shift = 24 - 8 * i;
                const double c = double((p >> shift) & 0xffu) * f[i] + f[4 + i];
                out |= std::uint32_t(std::isnan(c) ? 0 : std::clamp(c, 0.0, 255.0)) << shift;
            }
            b->At(vm, x, y) = b->Stored(out);
        }
    }
    return Value(-1.0);
}

bool Compares(const std::string& op, std::uint32_t a, std::uint32_t b) {
    if (op == "<") {
        return a < b;
    }
    if (op == "<=") {
        return a <= b;
    }
    if (op == ">") {
        return a > b;
    }
    if (op == ">=") {
        return a >= b;
    }
    return op == "==" ? a == b : a != b;
}

// threshold(source, rect, point, op, threshold, color = 0, mask = 0xFFFFFFFF, copySource = false):
// each pixel of the source region whose masked colour compares true with the masked threshold
// sets the pixel at the same place from `point` to `color`; the others are copied when
// copySource is true; no point is (0, 0). Answers the number of pixels that compared true.
Value Threshold(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    BitmapObject* source = Bitmap(Arg(args, 0));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (b == nullptr || source == nullptr || !Region(vm, *source, Arg(args, 1), x0, y0, x1, y1)) {
        return Value(0.0);
    }
    const std::string op = ToString(vm, Arg(args, 3));
    if (op != "<" && op != "<=" && op != ">" && op != ">=" && op != "==" && op != "!=") {
        return Value(0.0);
    }
    const std::uint32_t mask = args.size() > 6 ? ColorArg(vm, args, 6) : 0xffffffffu;
    const std::uint32_t limit = ColorArg(vm, args, 4) & mask;
    const std::uint32_t color = b->Stored(ColorArg(vm, args, 5));
    const bool copy = ToBoolean(vm, Arg(args, 7));
    Object* point = Arg(args, 2).ObjectOrNull();
    auto at = [&](const char* name) {
        return point != nullptr ? int(ToInteger(ToNumber(vm, point->Get(vm, name)))) : 0;
    };
    const int dx = at("x") - x0;
    const int dy = at("y") - y0;
    std::vector<std::uint32_t> from;
    from.reserve(std::size_t(x1 - x0) * std::size_t(std::max(y1 - y0, 0)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            from.push_back(source->Pixel(x, y));
        }
    }
    double count = 0;
    auto next = from.begin();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = *next++;
            const bool hit = Compares(op, Unpremultiply(p) & mask, limit);
            count += hit ? 1 : 0;
            if ((hit || copy) && b->Contains(x + dx, y + dy)) {
                b->At(vm, x + dx, y + dy) = hit ? color : b->Stored(Unpremultiply(p));
            }
        }
    }
    return Value(count);
}

// Source over destination, both premultiplied.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t keep = 255 - (src >> 24);
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const std::uint32_t c =
            ((src >> shift) & 0xffu) + (((dst >> shift) & 0xffu) * keep + 127) / 255;
        out |= std::min(c, 0xffu) << shift;
    }
    return out;
}

// draw(source, matrix, colorTransform, blendMode, clipRect): paints a bitmap source through the
// matrix (nearest pixel), over what is there, only inside clipRect when one is given. Display
// objects as sources are not painted.
Value Draw(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    BitmapObject* source = Bitmap(Arg(args, 0));
    if (b == nullptr || source == nullptr) {
        return Value();
    }
    double m[6] = {1, 0, 0, 1, 0, 0};
    if (Object* matrix = Arg(args, 1).ObjectOrNull()) {
        const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
        for (int i = 0; i < 6; ++i) {
            m[i] = ToNumber(vm, matrix->Get(vm, names[i]));
        }
    }
    const double det = m[0] * m[3] - m[1] * m[2];
    if (!std::isfinite(det) || det == 0) {
        return Value();
    }
    int x0 = 0, y0 = 0, x1 = b->width, y1 = b->height;
    if (Arg(args, 4).IsObject() && !Region(vm, *b, args[4], x0, y0, x1, y1)) {
        return Value();
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The centre of the destination pixel, back into the source.
            const double px = x + 0.5 - m[4];
            const double py = y + 0.5 - m[5];
            const double sx = std::floor((m[3] * px - m[2] * py) / det);
            const double sy = std::floor((m[0] * py - m[1] * px) / det);
            if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height) {
                continue;
            }
            const std::uint32_t src = source->Pixel(int(sx), int(sy));
            std::uint32_t& dst = b->At(vm, x, y);
            dst = b->Stored(Unpremultiply(Over(src, dst)));
        }
    }
    return Value();
}

// noise(seed, low = 0, high = 255, channels = 7, grayScale = false): each pixel's chosen channels
// (red 1, green 2, blue 4, alpha 8), or one grey for red, green and blue, take numbers in
// [low, high] from the minimal standard generator started at the seed; channels not chosen are 0,
// alpha 255.
Value Noise(Vm& vm, const Value& self, Args& args) {
    BitmapObject* b = Bitmap(self);
    if (b == nullptr) {
        return Value();
    }
    const std::int64_t seed = ToInt32(ToNumber(vm, Arg(args, 0)));
    std::int64_t state = seed > 0 ? seed % 2147483647 : 1 - seed;
    const int low = args.size() > 1 ? int(ToInt32(ToNumber(vm, args[1]))) : 0;
    const int high = args.size() > 2 ? int(ToInt32(ToNumber(vm, args[2]))) : 255;
    const std::uint32_t channels = args.size() > 3 ? ToUint32(ToNumber(vm, args[3])) : 7;
    const bool gray = ToBoolean(vm, Arg(args, 4));
    auto draw = [&]() -> std::uint32_t {
        state = state * 16807 % 2147483647;
        const int v = high >= low ? low + int(state % (std::int64_t(high) - low + 1)) : low;
        return std::uint32_t(std::clamp(v, 0, 255));
    };
    for (int y = 0; y < b->height; ++y) {
        for (int x = 0; x < b->width; ++x) {
            std::uint32_t argb = 0;
            if (gray) {
                const std::uint32_t v = draw();
                argb = v << 16 | v << 8 | v;
            } else {
                for (int i = 0; i < 3; ++i) {
                    if ((channels & (1u << i)) != 0) {
                        argb |= draw() << (16 - 8 * i);
                    }
                }
            }
            argb |= ((channels & 8u) != 0 ? draw() : 0xffu) << 24;
            b->At(vm, x, y) = b->Stored(argb);
        }
    }
    return Value();
}

Value Clone(Vm& vm, const Value& self, Args&) {
    BitmapObject* b = Bitmap(self);
    if (b == nullptr) {
        return Value();
    }
    BitmapObject* copy = Make(vm, b->width, b->height, b->transparent, b->fill);
    if (!b->pixels.empty()) {
        vm.heap.Charge(b->OwnedBytes());
        copy->pixels = b->pixels;
    }
    return Value(copy);
}

Value Dispose(Vm&, const Value& self, Args&) {
    if (BitmapObject* b = Bitmap(self)) {
        b->pixels = {};
        b->disposed = true;
    }
    return Value();
}

Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

}  // namespace

std::shared_ptr<const BitmapPixels> PixelsOf(Vm& vm, const Value& bitmap) {
    const BitmapObject* b = Bitmap(bitmap);
    if (b == nullptr) {
        return nullptr;
    }
    const std::size_t bytes = std::size_t(b->width) * std::size_t(b->height) * 4;
    const std::shared_ptr<std::atomic<std::size_t>> held = vm.shownBitmapBytes;
    if (*held + bytes > kMaxShownBitmapBytes) {
        return nullptr;
    }
    auto* pixels = new BitmapPixels{b->width, b->height, b->pixels};
    if (pixels->argb.empty()) {
        pixels->argb.assign(std::size_t(b->width) * std::size_t(b->height), b->fill);
    }
    *held += bytes;
    return std::shared_ptr<const BitmapPixels>(pixels, [held, bytes](const BitmapPixels* p) {
        *held -= bytes;
        delete p;
    });
}

void InstallBitmapData(Vm& vm) {
    Object* flash = vm.global->Get(vm, "flash").ObjectOrNull();
    if (flash == nullptr) {
        return;
    }
    Object* display = vm.NewObject();
    flash->Define(vm, "display", Value(display), kDontEnum);
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Nothing, Construct);
    display->Define(vm, "BitmapData", Value(ctor), kDontEnum);
    proto->DefineAccessor(vm, "width", vm.NewFunction(Width), nullptr, 0);
    proto->DefineAccessor(vm, "height", vm.NewFunction(Height), nullptr, 0);
    proto->DefineAccessor(vm, "transparent", vm.NewFunction(Transparent), nullptr, 0);
    proto->DefineAccessor(vm, "rectangle", vm.NewFunction(RectangleOf), nullptr, 0);
    vm.Method(proto, "getPixel", GetPixel);
    vm.Method(proto, "getPixel32", GetPixel32);
    vm.Method(proto, "setPixel", SetPixel);
    vm.Method(proto, "setPixel32", SetPixel32);
    vm.Method(proto, "fillRect", FillRect);
    vm.Method(proto, "floodFill", FloodFill);
    vm.Method(proto, "compare", Compare);
    vm.Method(proto, "colorTransform", ColorTransformMethod);
    vm.Method(proto, "threshold", Threshold);
    vm.Method(proto, "draw", Draw);
    vm.Method(proto, "noise", Noise);
    vm.Method(proto, "clone", Clone);
    vm.Method(proto, "dispose", Dispose);
}

}  // namespace script
