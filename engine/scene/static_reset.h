// Static state of game classes (instances, static fields, static hooks) registers a reset here.
// Building a scene runs every reset, so many scenes can be built in one process.
#pragma once
#include <functional>

namespace eng {

class StaticReset {
public:
    // Returns true so it can initialise a namespace-scope registrar:
    //   static bool reg = eng::StaticReset::Register([] { Foo::instance = nullptr; });
    static bool Register(std::function<void()> fn);
    static void RunAll();
};

}  // namespace eng

#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)
// ENG_STATIC_RESET({ statements; }) in a .cpp file.
#define ENG_STATIC_RESET(body) \
    static const bool ENG_CONCAT(engStaticReset_, __LINE__) = ::eng::StaticReset::Register([] body)
