// The engine's demo scene: balls bouncing between walls and bricks, a title, and interface
// controls: "Canvas/ClickButton" counting its clicks into "Canvas/ClickCount", and the input field
// "Canvas/NameField" whose text "Canvas/Greeting" echoes.
#pragma once

namespace eng {
class Scene;
}

namespace app {
void BuildDemoScene(eng::Scene& scene);
}
