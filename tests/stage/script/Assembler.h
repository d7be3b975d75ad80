/*
 * Each writing call appends to one byte buffer and returns the same object, so a script reads as a
 * chain in execution order. Plain actions are a lone code byte, while those with data go through
 * Record, which puts a 16-bit length ahead of the body. The finished bytes come from Bytes(), or
 * one assembler serves another as the body of a function.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Writes action bytes by hand, for tests that feed the machine one action family at a time.
class Assembler {
public:
    Assembler& Op(std::uint8_t code) {
        bytes_.push_back(code);
        return *this;
    }
    // Type 0 marks a string, which a zero byte ends, so a zero inside the text would cut it short
    // there.
    Assembler& Push(const std::string& text) {
        std::vector<std::uint8_t> body{0};
        body.insert(body.end(), text.begin(), text.end());
        body.push_back(0);
        return Record(0x96, body);
    }
    // Type 6 marks a double. The high 32-bit word goes first, and each word has its low byte
    // first: 1.0 is 0x3FF0000000000000 and goes out as 00 00 F0 3F 00 00 00 00.
    Assembler& Push(double number) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(number);
        std::vector<std::uint8_t> body{6};
        for (int shift : {32, 40, 48, 56, 0, 8, 16, 24}) {
            body.push_back(std::uint8_t(bits >> shift));
        }
        return Record(0x96, body);
    }
    Assembler& PushUndefined() { return Record(0x96, {3}); }
    Assembler& PushNull() { return Record(0x96, {2}); }
    // Push(true) would convert to a double and write 1.0, so booleans need a method of their own.
    Assembler& PushBool(bool b) { return Record(0x96, {5, std::uint8_t(b)}); }
    Assembler& PushRegister(std::uint8_t r) { return Record(0x96, {4, r}); }
    Assembler& StoreRegister(std::uint8_t r) { return Record(0x87, {r}); }
    // Jumps and branches by a byte offset from the end of the action.
    Assembler& Jump(std::int16_t offset) { return Branch(0x99, offset); }
    Assembler& If(std::int16_t offset) { return Branch(0x9D, offset); }
    Assembler& Trace() { return Op(0x26); }
    // DefineFunction with its body written by `body`.
    Assembler& Function(const std::string& name, std::initializer_list<std::string> params,
                        const Assembler& body) {
        std::vector<std::uint8_t> b(name.begin(), name.end());
        b.push_back(0);
        // The parameter count is 16 bits wide with its high byte fixed at 0, so at most 255
        // parameters fit.
        b.push_back(std::uint8_t(params.size()));
        b.push_back(0);
        for (const std::string& p : params) {
            b.insert(b.end(), p.begin(), p.end());
            b.push_back(0);
        }
        const std::size_t size = body.bytes_.size();
        b.push_back(std::uint8_t(size));
        b.push_back(std::uint8_t(size >> 8));
        // The record's length covers the name, the parameters and the code size but not the code,
        // which follows the record. That size has to fit in 16 bits.
        Record(0x9B, b);
        bytes_.insert(bytes_.end(), body.bytes_.begin(), body.bytes_.end());
        return *this;
    }
    // The length goes out low byte first in 16 bits, so a body must stay under 65536 bytes.
    Assembler& Record(std::uint8_t code, const std::vector<std::uint8_t>& body) {
        bytes_.push_back(code);
        bytes_.push_back(std::uint8_t(body.size()));
        bytes_.push_back(std::uint8_t(body.size() >> 8));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        return *this;
    }
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    // The action is five bytes long and the offset counts from its end, so -5, written FB FF,
    // leads back to the action itself.
    Assembler& Branch(std::uint8_t code, std::int16_t offset) {
        return Record(code, {std::uint8_t(offset), std::uint8_t(std::uint16_t(offset) >> 8)});
    }
    std::vector<std::uint8_t> bytes_;
};
