/*
 * Reduces draw data, materials, cameras and render settings to 64-bit values, so that two pictures
 * can be compared through one number. SignatureHasher folds the data in word by word and the order
 * matters, so fields have to be added in the same sequence each time. Different values prove that
 * the input differed; equal ones make it the same only in all likelihood, since hashes can
 * collide.
 */
#include "frontend/PictureSignature.h"

#include <imgui.h>

namespace ht::frontend {

namespace {

// r must be 1 to 63: at 0 the right shift would be by 64, which C++ leaves undefined.
std::uint64_t Rotl(std::uint64_t v, int r) {
    return (v << r) | (v >> (64 - r));
}

}  // namespace

void SignatureHasher::Mix(std::uint64_t word) {
    // The added constant keeps a zero state from staying zero when zero words are mixed in.
    h_ = Rotl(h_ ^ (word * 0x87c37b91114253d5ull), 31) * 0x4cf5ad432745937full + 0x52dce729;
}

void SignatureHasher::AddBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        // memcpy because the data need not be aligned for a 64-bit read.
        std::memcpy(&w, p + i, 8);
        Mix(w);
    }
    std::uint64_t tail = size - i;  // the length too, so "a" + "" and "" + "a" differ
    // At most 7 bytes are left: their number sits in the lowest byte and they fill those above it.
    // "ab" gives 2 | 0x61 << 8 | 0x62 << 16 = 0x626102.
    for (std::size_t k = 0; i < size; ++i, ++k)
        tail |= static_cast<std::uint64_t>(p[i]) << (8 * (k + 1));
    Mix(tail);
}

// Works on a copy of the state, so more can be added after reading a value. The shifts carry the
// high bits down into the low ones.
std::uint64_t SignatureHasher::value() const {
    std::uint64_t v = h_;
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    return v;
}

std::uint64_t HashDrawData(const ImDrawData& data) {
    SignatureHasher h;
    h.Add(data.CmdListsCount);
    h.Add(data.DisplayPos);
    h.Add(data.DisplaySize);
    h.Add(data.FramebufferScale);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList* list = data.CmdLists[i];
        // The raw vertices are hashed, so a moved or recoloured corner changes the result. An
        // empty buffer has size 0 and its pointer is not read.
        h.AddBytes(list->VtxBuffer.Data, static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        h.AddBytes(list->IdxBuffer.Data, static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            h.Add(cmd.ClipRect);
            // Textures count by their id here, not by their pixels.
            h.Add(cmd.TextureId);
            h.Add(cmd.VtxOffset);
            h.Add(cmd.IdxOffset);
            h.Add(cmd.ElemCount);
            h.Add(cmd.UserCallback);
            h.Add(cmd.UserCallbackData);
        }
    }
    return h.value();
}

std::uint64_t HashMaterial(const Material* m) {
    // No material is 0, which lets callers pass an unset one.
    if (!m) return 0;
    SignatureHasher h;
    h.Add(m->shader);
    for (const auto& [key, v] : m->floats) {
        // The key goes in with the value, so the same number under another name changes the
        // result.
        h.Add(key);
        h.Add(v);
    }
    for (const auto& [key, c] : m->colors) {
        h.Add(key);
        h.Add(c);
    }
    for (const auto& [key, o] : m->textureOffsets) {
        h.Add(key);
        h.Add(o);
    }
    for (const auto& [key, tex] : m->textures) {
        h.Add(key);
        h.Add(tex.get());
        // The version shows a change made in place, where the address stays the same; -1 stands
        // for an empty slot.
        h.Add(tex ? tex->version : -1);
    }
    for (const auto& [key, mat] : m->matrices) {
        h.Add(key);
        h.Add(mat);
    }
    for (const auto& [key, target] : m->targets) {
        h.Add(key);
        h.Add(target);
    }
    return h.value();
}

void AddCamera(SignatureHasher& h, const Camera& cam) {
    const Transform& t = cam.transform();
    // The address keeps two cameras with equal settings apart.
    h.Add(&cam);
    h.Add(t.position());
    h.Add(t.rotation());
    h.Add(cam.fieldOfView);
    h.Add(cam.nearClip);
    h.Add(cam.farClip);
    h.Add(cam.depth);
    h.Add(cam.backgroundColor);
    h.Add(std::string_view(cam.targetTexture));
    // Not its renderFrame nor its faceMask: a reflection asked for every frame, or a face of it, draws the
    // same picture while nothing moves.
    h.Add(cam.targetSize);
    h.Add(cam.targetCube);
    h.Add(cam.cullingMask);
    h.Add(cam.customMatrices);
    h.Add(cam.worldToCameraMatrix);
    h.Add(cam.projectionMatrix);
    h.Add(cam.pixelLights);
}

void AddRenderSettings(SignatureHasher& h, const RenderSettings& s) {
    // The skybox goes in as a hash of its contents, so a changed colour or offset in it shows even
    // when the material object is the same.
    h.Add(HashMaterial(s.skybox.get()));
    h.Add(s.fog);
    h.Add(s.fogColor);
    h.Add(s.fogStart);
    h.Add(s.fogEnd);
    h.Add(s.ambientLight);
}

}  // namespace ht::frontend
