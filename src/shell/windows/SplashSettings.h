#pragma once
// How splash screens show (changed by the splash_set_* functions), with their start values.

#include <cstdint>
#include <string>

namespace velto {

struct SplashSettings {
    bool main = true;       // inside the game window instead of a window of its own
    double scale = -1;      // pictures: a factor above 0, else fitted keeping the aspect ratio
    std::int32_t color = 0; // background
    bool fullscreen = false;
    bool border = true;
    std::string caption;
    bool top = true;
    bool interrupt = true;
    bool cursor = true;
    int x = -1, y = -1; // negative: centred
    int width = 640, height = 480;
    bool adapt = true; // a window of its own shrinks to the scaled picture
    bool stopKey = true;
    bool stopMouse = true;
    bool closeButton = true;
};

} // namespace velto
