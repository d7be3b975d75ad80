// The onMetaData of an FLV file: the AMF0 values of its first script tag, as script values.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "stage/script/Classes.h"

namespace script {

namespace {

// Containers nest at most this deep; deeper ones read as undefined.
constexpr int kMaxNesting = 16;

// A forward-only cursor over bytes it does not own. Failure is sticky: once ok_ is false, Byte
// gives 0, Text gives an empty string and the container loops stop, so a caller can read a whole
// value and ask Ok() once at the end.
class AmfReader {
public:
    AmfReader(Vm& vm, std::string_view data) : vm_(vm), data_(data) {}

    bool Ok() const { return ok_; }

    // Big-endian: the two bytes 01 02 give 258. The result holds 32 bits, so at most four bytes
    // fit.
    std::uint32_t Unsigned(std::size_t bytes) {
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            n = n << 8 | Byte();
        }
        return n;
    }

    std::string Text(std::size_t length) {
        // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + length could for
        // a huge length.
        if (!ok_ || length > data_.size() - at_) {
            ok_ = false;
            return {};
        }
        std::string s(data_.substr(at_, length));
        at_ += length;
        return s;
    }

    // Reads one marker byte, then the payload it announces. `nesting` counts the containers around
    // this value; arrays and Properties pass it on one higher, which bounds the recursion.
    Value Read(int nesting) {
        switch (Byte()) {
            case 0x00:
                return Value(Number());
            case 0x01:
                return Value(Byte() != 0);
            case 0x02:
                return Value(Text(Unsigned(2)));
            case 0x03:
                return Properties(nesting);
            case 0x05:
                return Value::Null();
            case 0x08:
                Unsigned(4);  // a count the end marker makes needless
                return Properties(nesting);
            case 0x0A: {
                const std::uint32_t count = Unsigned(4);
                // Each element takes at least its marker byte, so a count above the bytes left
                // cannot be met and is refused before the loop.
                if (nesting >= kMaxNesting || count > data_.size() - at_) {
                    ok_ = false;
                    return Value();
                }
                std::vector<Value> elements;
                for (std::uint32_t i = 0; i < count && ok_; ++i) {
                    elements.push_back(Read(nesting + 1));
                }
                return Value(vm_.NewArray(elements));
            }
            case 0x0B: {
                Args ms{Value(Number())};
                Unsigned(2);  // the time zone, which Flash ignores
                return vm_.Construct(vm_.global->Get(vm_, "Date"), ms);
            }
            case 0x0C:
                return Value(Text(Unsigned(4)));
            default:
                return Value();
        }
    }

private:
    std::uint8_t Byte() {
        if (!ok_ || at_ >= data_.size()) {
            ok_ = false;
            return 0;
        }
        return std::uint8_t(data_[at_++]);
    }

    // The eight bytes are the big-endian bits of an IEEE double: 3F F0 and six zero bytes give
    // 1.0.
    double Number() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = bits << 8 | Byte();
        }
        return std::bit_cast<double>(bits);
    }

    // Named values up to the empty name and end marker.
    Value Properties(int nesting) {
        if (nesting >= kMaxNesting) {
            ok_ = false;
            return Value();
        }
        Object* o = vm_.NewObject();
        while (ok_) {
            const std::string name = Text(Unsigned(2));
            // The marker ends the list only after an empty name; an empty name before another byte
            // is an ordinary property.
            if (name.empty() && at_ < data_.size() && data_[at_] == 0x09) {
                ++at_;
                break;
            }
            o->Set(vm_, name, Read(nesting + 1));
        }
        return Value(o);
    }

    Vm& vm_;
    std::string_view data_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

// Walks the tags from the file's start and gives the first usable onMetaData object, or a new
// empty object when the file is no FLV or holds none.
Value FlvMetadata(Vm& vm, std::string_view file) {
    constexpr std::size_t kPreviousTagSize = 4;
    constexpr std::uint8_t kScriptTag = 18;
    if (file.size() < 9 || file.substr(0, 3) != "FLV") {
        return Value(vm.NewObject());
    }
    // Bytes 5 to 8 hold the header's length, and a four-byte size field precedes the first tag: a
    // length of 9 puts that tag at 13.
    AmfReader header(vm, file.substr(5, 4));
    std::size_t at = header.Unsigned(4) + kPreviousTagSize;
    while (at + 11 <= file.size()) {
        AmfReader tag(vm, file.substr(at, 11));
        const std::uint32_t type = tag.Unsigned(1);
        const std::uint32_t size = tag.Unsigned(3);
        const std::size_t body = at + 11;
        // A tag cut off by the end of the file stops the walk. The loop condition keeps body
        // within the file, so the subtraction cannot wrap.
        if (size > file.size() - body) {
            break;
        }
        // Only the low five bits are compared, so flags in the upper three do not hide a script
        // tag.
        if ((type & 0x1F) == kScriptTag) {
            AmfReader amf(vm, file.substr(body, size));
            // The name and its data lie back to back, so both reads must use the same reader, in
            // this order.
            const Value name = amf.Read(0);
            if (name.IsString() && name.AsString() == "onMetaData") {
                const Value data = amf.Read(0);
                if (amf.Ok() && data.IsObject()) {
                    return data;
                }
            }
        }
        at = body + size + kPreviousTagSize;
    }
    return Value(vm.NewObject());
}

}  // namespace script
