#pragma once
// Simple shapes for the derby's arena and objects, built in code.

#include "engine/render/Render.h"

#include <memory>
#include <string>

namespace game {

// Appends a box (centre, rotation, size) in one colour, its top a little lighter so edges read. Without
// `top` the upward face is left out, for a slab that something else covers.
void AddBox(ht::Mesh& mesh, const ht::Vec3& centre, const ht::Quat& rot, const ht::Vec3& size,
            ht::Color colour, bool top = true);
// A slab's top (centre of the top face, turn, width and length) in squares of two shades of white, `cell`
// metres across, for a dressing's colour to tint.
void AddCheckeredTop(ht::Mesh& mesh, const ht::Vec3& topCentre, const ht::Quat& rot, float width,
                     float length, float cell);
// A mesh of one box, and a plain material.
std::shared_ptr<ht::Mesh> BoxMesh(const std::string& name, const ht::Vec3& size, ht::Color colour);
std::shared_ptr<ht::Material> PlainMaterial(const std::string& name, ht::Color colour,
                                            const char* shader = "Standard");

}  // namespace game
