#pragma once
// Text as the reference reader decodes it from a stream's UTF-8 bytes.
#include <string>
#include <string_view>

namespace engine::nrbf {

// True when `bytes` is well-formed UTF-8 (no stray or missing continuation
// bytes, overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// `bytes` with every maximal ill-formed subsequence replaced by U+FFFD, the
// way the runtime's UTF-8 decoder replaces them; well-formed input is returned
// unchanged.
std::string replaceInvalidUtf8(std::string_view bytes);

}  // namespace engine::nrbf
