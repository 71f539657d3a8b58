// ctest lists a parameterised test with its parameter printed after the
// name ("Cases/Test.Name/case  # GetParam() = ..."). A case GoogleTest
// cannot print shows as its raw bytes, pointers among them, so the listed
// name would change from build to build. A case with a `name` prints as
// that name once a test file makes this visible beside its cases:
//   using test_support::PrintTo;
#pragma once

#include <ostream>
#include <string_view>

namespace test_support {

template <class Case>
concept NamedCase = requires(const Case& c) { std::string_view(c.name); };

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace test_support
