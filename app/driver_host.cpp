#include "app/driver_host.h"

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace app {

using eng::Json;

void DriverHostImpl::StepFrame() { scene_.Frame(frameTime_, false); }

void DriverHostImpl::Pointer(eng::PointerPhase phase, eng::Vec2 screen) {
    eng::Input::InjectPointer(phase, screen);
}

eng::Vec2 DriverHostImpl::WorldToScreen(eng::Vec2 world) const {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return world;
    eng::Vec3 s = cam->WorldToScreenPoint(eng::Vec3(world.x, world.y, 0));
    return {s.x, s.y};
}

void DriverHostImpl::DescribeState(Json& out) {
    out["frame"] = eng::Time::frameCount();
    out["time"] = eng::Time::time();
    out["unscaledTime"] = eng::Time::unscaledTime();
    out["timeScale"] = eng::Time::timeScale();
    Json sounds = Json::array();
    if (auto* audio = scene_.GetSystem<eng::AudioSystem>())
        for (auto& p : audio->TakeRecorded())
            sounds.push_back(Json{{"clip", p.clip}, {"source", p.source}, {"loop", p.loop}});
    out["sounds"] = sounds;
    if (describeGame) describeGame(out);
}

bool DriverHostImpl::Find(const std::string& path, Json& out, std::string& error) {
    eng::GameObject* go = scene_.Find(path);
    if (!go) {
        error = "no object at " + path;
        return false;
    }
    eng::Vec3 p = go->transform()->position();
    out["path"] = go->transform()->Path();
    out["active"] = go->activeInHierarchy();
    out["activeSelf"] = go->activeSelf();
    out["position"] = {p.x, p.y, p.z};
    if (auto* t = go->GetComponent<eng::TextRenderer>()) out["text"] = t->text;
    return true;
}

bool DriverHostImpl::Click(const std::string& path, std::string& error) {
    eng::GameObject* go = scene_.Find(path);
    if (!go) {
        error = "no object at " + path;
        return false;
    }
    if (!go->activeInHierarchy()) {
        error = "object is not active: " + path;
        return false;
    }
    eng::Vec3 p = go->transform()->position();
    eng::Vec2 at = WorldToScreen({p.x, p.y});
    eng::Input::InjectPointer(eng::PointerPhase::Down, at);
    StepFrame();
    eng::Input::InjectPointer(eng::PointerPhase::Up, at);
    StepFrame();
    return true;
}

bool DriverHostImpl::Type(const std::string& path, const std::string&, std::string& error) {
    error = "no input field at " + path;
    return false;
}

bool DriverHostImpl::Screenshot(const std::string& file, std::string& error) {
    auto* render = scene_.GetSystem<eng::RenderSystem>();
    if (!render || !render->isOpen()) {
        error = "nothing to draw into";
        return false;
    }
    scene_.DrawNow();
    if (!render->Screenshot(file)) {
        error = "could not write " + file;
        return false;
    }
    return true;
}

}  // namespace app
