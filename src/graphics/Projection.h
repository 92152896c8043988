#pragma once
// The transform from room units to the device's clip space for a view.

namespace velto {

// Orthographic view of the room rectangle (x, y, w, h) turned by angle degrees about its
// centre, shown in a port of portW x portH pixels. Room y grows downwards. Pixel centres sit
// on whole room coordinates (a pixel covers -0.5 .. +0.5 around its centre), so texels drawn
// at offsets of -0.5 map exactly to pixels. Depth: z from -16000 to 16000 maps near to far.
// False (out untouched) when w, h, portW or portH is below 1.
bool MakeOrthoProjection(double x, double y, double w, double h, double angle, int portW, int portH,
                         float out[16]);

} // namespace velto
