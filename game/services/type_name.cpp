/*
 * Turns a compiler's type name into readable text, then cuts off its namespaces.
 */
#include "game/services/type_name.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Ostrel {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

// "Ostrel::Holder<Ostrel::Foo>" sets start to 8 at the first "::" and skips the second at depth 1,
// giving "Holder<Ostrel::Foo>". A name without "::" comes back whole.
std::string ShortTypeName(const std::string& fullName) {
    // The last "::" outside any template argument list starts the short name.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
    }
    return fullName.substr(start);
}

}  // namespace Ostrel
