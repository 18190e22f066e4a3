// Template: a recipe that builds one object. Clones are made by running the recipe on a fresh
// object, and the object pool keeps recycled clones by the template's name, so every recipe
// needs a name of its own.
#pragma once
#include <functional>
#include <string>

namespace eng {

class GameObject;

struct Template {
    std::string name;
    // Adds the components, children, sprites... to the object it is given.
    std::function<void(GameObject*)> build;
};

}  // namespace eng
