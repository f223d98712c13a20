#pragma once
// Level of detail for the round procedural shapes: as many segments as their size on screen
// needs for an outline within half a pixel of the true curve, never more than the content
// asked for, and never fewer than a floor; large shapes keep all of theirs.
#include "platform/math.h"
#include "platform/render.h"

namespace bistrova::window {

// The fewest segments a shape needs to look round with its local unit spanning unitPixels
// pixels on screen. Steps in multiples of four, so that nearby sizes share one mesh.
int SegmentsOnScreen(MeshShape shape, Vec3 size, float cornerRadius, int asked, float unitPixels);

// The segments for a shape last drawn with kept (0: not drawn yet): kept while its size on
// screen stays within kDetailBand of a size that would pick it, else picked anew. A shape
// swaying about a step would otherwise flip between two meshes frame after frame, and each
// flip remakes the buffers of the batch that holds it.
int SegmentsKept(int kept, MeshShape shape, Vec3 size, float cornerRadius, int asked, float unitPixels);
constexpr float kDetailBand = 0.15f;

// The fewest segments any round shape gets, however small it is on screen.
constexpr int kMinRoundSegments = 8;
// From this radius in pixels on, a shape gets every segment it asked for.
constexpr float kFullDetailPixels = 64;

}  // namespace bistrova::window
