// The engine's demo scene: balls bouncing between walls and bricks, a label.
#pragma once

namespace eng {
class Scene;
}

namespace app {
void BuildDemoScene(eng::Scene& scene);
}
