// Fuzz target body: every line of the input through the driver's command handling, over a
// host that does nothing and a store in memory. Shared by the libFuzzer program and the test
// that replays the kept cases.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/driver/driver.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/store/store.h"

namespace fuzz {

class QuietHost : public eng::DriverHost {
public:
    void StepFrame() override { eng::Input::BeginFrame(); }
    float frameTime() const override { return 1.f / 60.f; }
    void Pointer(eng::PointerPhase phase, eng::Vec2 screen) override {
        eng::Input::InjectPointer(phase, screen);
    }
    eng::Vec2 WorldToScreen(eng::Vec2 world) const override { return {world.x * 96, world.y * 96}; }
    void DescribeState(eng::Json& out) override { out["frame"] = 0; }
    bool Find(const std::string& path, eng::Json& out, std::string& error) override {
        if (path == "Canvas") return out["active"] = true, true;
        error = "no object at " + path;
        return false;
    }
    bool Click(const std::string& path, std::string& error) override { return Refuse(path, error); }
    bool Type(const std::string& path, const std::string&, std::string& error) override {
        return Refuse(path, error);
    }
    bool Screenshot(const std::string& file, std::string& error) override { return Refuse(file, error); }
    bool stopRequested() const override { return false; }

private:
    static bool Refuse(const std::string& what, std::string& error) {
        error = "not here: " + what;
        return false;
    }
};

inline void DriverLines(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<eng::Store> store = [] {
        eng::Log::SetEcho(false);
        auto s = eng::Store::OpenMemory();
        eng::Store::SetCurrent(s.get());
        return s;
    }();
    eng::Store::SetCurrent(store.get());
    if (store->size() > 10000) store->DeleteAll();
    QuietHost host;
    eng::Driver driver(host);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty() && !driver.quitRequested()) {
        std::size_t nl = text.find('\n');
        std::string line(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        eng::Json answer = driver.HandleLine(line);
        // Every answer is an object with "ok", and prints as the driver prints it.
        if (!answer.is_object() || !answer.contains("ok")) __builtin_trap();
        (void)answer.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    }
    eng::Log::Take();
}

}  // namespace fuzz
