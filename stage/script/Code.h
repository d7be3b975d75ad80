#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace script {

// A stretch of action bytes: a frame's DoAction, a clip event, a function's body.
struct Code {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::size_t begin = 0;
    std::size_t end = 0;
};

}  // namespace script
