#pragma once
// Readable type names for caches keyed by a component's type.
#include <string>
#include <typeinfo>

namespace Ostrel {

// The demangled name, namespaces included ("Ostrel::UI::InverseMask").
std::string FullTypeName(const std::type_info& type);
// The same without its namespaces ("InverseMask"); template arguments are
// kept whole ("Holder<Ostrel::Foo>").
std::string ShortTypeName(const std::string& fullName);

}  // namespace Ostrel
