/*
 * Draws a world once per frame: it gathers lights and meshes into a flat item list, renders that
 * list for each view, and puts the main view on the window. Prepare may run first to gather and
 * return a signature of the frame; RenderWorld then uses that gathering, and keeps the previous
 * scene picture when the signature matches the one it was drawn with. RenderView sets the per-view
 * state that FeaturesOf and UseLit read, then draws opaque items, sky and blended items in that
 * order. Lit shader variants are built on demand and cached, and the view's uniforms are sent to a
 * program again only when the view epoch has moved on.
 */
#include "frontend/Renderer.h"

#include "engine/platform/Log.h"
#include "frontend/Culling.h"
#include "frontend/PictureSignature.h"
#include "frontend/RendererItems.h"
#include "frontend/Shaders.h"

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace ht::frontend {

namespace {

// Decides the pass an item is drawn in; no material counts as opaque. Any visible alpha is enough
// whatever the shader: 254/255 is about 0.996, below 0.999, so it blends, while 255/255 does not.
bool IsTransparent(const Material* m) {
    if (!m) return false;
    return m->color().a < 0.999f || m->shader.find("Transparent") != std::string::npos ||
           m->shader.find("Fade") != std::string::npos;
}

void FrontFaceFor(const Mat4& view) {
    // A mirrored view (the engine's forward is +z, GL looks down -z) turns the on-screen winding around.
    glFrontFace(glm::determinant(glm::mat3(view)) < 0 ? GL_CW : GL_CCW);
}

}  // namespace

Renderer::Renderer() : lights_(std::make_unique<LightSetup>()) {}
Renderer::~Renderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (repeatSampler_) glDeleteSamplers(1, &repeatSampler_);
}

// Changes only the shadow map size and keeps the rest of the current quality.
bool Renderer::Init(int shadowMapSize) {
    RenderQuality q = quality_;
    q.shadowMapSize = shadowMapSize;
    return Init(q);
}

// Each build stands before "&& ok", so it runs even when an earlier one failed. The checks on the
// vertex array and sampler let Init run again without leaking them.
bool Renderer::Init(const RenderQuality& quality) {
    bool ok = depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment);
    ok = upscale_.Build("upscale", shaders::kFullScreenVertex, shaders::kUpscaleFragment) && ok;
    if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
    if (!repeatSampler_) {
        // Scene textures repeat (a scrolling texture's offset runs on past 1); the UI's clamp.
        glGenSamplers(1, &repeatSampler_);
        glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    ok = sky_.Init() && ok;
    // Without it the picture is stretched with linear filtering, as before it existed.
    if (!post_.Init()) Log::Warn("Renderer: no edge smoothing or sharp upscale on this driver");
    copyImage_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    shadowMapSize_ = -1;  // makes SetQuality create the map
    return SetQuality(quality) && ok;
}

// Builds a variant at its first use and keeps it. A failed build is remembered in the slot, so
// later draws get null at once instead of compiling again each time.
GlProgram* Renderer::LitProgram(unsigned features) {
    auto& slot = lit_[features % shaders::kLitVariants];
    if (!slot.program) {
        if (slot.failed) return nullptr;
        slot.program = std::make_unique<GlProgram>();
        std::string vs = shaders::WithFeatures(shaders::kLitVertex, features);
        std::string fs = shaders::WithFeatures(shaders::kLitFragment, features);
        if (!slot.program->Build(fmt::format("lit/{}", features), vs.c_str(), fs.c_str())) {
            slot.program.reset();
            slot.failed = true;
            return nullptr;
        }
        slot.program->Use();
        // Sampler units are fixed per program: 0 main texture, 1 shadow map, 2 reflection, 3 cube.
        // RenderView and BindMaterial bind to these same units.
        glUniform1i(slot.program->Loc("uMainTex"), 0);
        glUniform1i(slot.program->Loc("uShadowMap"), 1);
        glUniform1i(slot.program->Loc("uReflectionTex"), 2);
        glUniform1i(slot.program->Loc("uCube"), 3);
        slot.epoch = -1;
    }
    return slot.program.get();
}

GlProgram* Renderer::UseLit(unsigned features) {
    GlProgram* p = LitProgram(features);
    if (!p) p = LitProgram(features & shaders::kLit);  // a plainer variant rather than nothing
    if (!p) return nullptr;
    p->Use();
    auto& slot = lit_[features % shaders::kLitVariants];
    if (slot.program.get() == p && slot.epoch == viewEpoch_) return p;
    if (slot.program.get() == p) slot.epoch = viewEpoch_;
    glUniformMatrix4fv(p->Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniform3fv(p->Loc("uCameraPos"), 1, glm::value_ptr(viewPosition_));
    // Without a sun the light is black, so the direction given is only a harmless unit vector.
    Vec3 toLight = lights_->sun ? lights_->toLight : Vec3(0, 1, 0);
    Color lc = lights_->sun ? lights_->color : Color(0, 0, 0, 1);
    glUniform3fv(p->Loc("uToLight"), 1, glm::value_ptr(toLight));
    glUniform3f(p->Loc("uLightColor"), lc.r, lc.g, lc.b);
    const Color& amb = settings_.ambientLight;
    glUniform3f(p->Loc("uAmbient"), amb.r, amb.g, amb.b);
    const Color& fog = settings_.fogColor;
    glUniform3f(p->Loc("uFogColor"), fog.r, fog.g, fog.b);
    glUniform2f(p->Loc("uFog"), settings_.fogStart, settings_.fogEnd);
    glUniform1i(p->Loc("uPointCount"), lights_->points);
    if (lights_->points > 0) {
        glUniform4fv(p->Loc("uPointPos"), lights_->points, glm::value_ptr(lights_->pointPos[0]));
        glUniform3fv(p->Loc("uPointColor"), lights_->points, glm::value_ptr(lights_->pointColor[0]));
    }
    glUniformMatrix4fv(p->Loc("uShadowMat"), 1, GL_FALSE, glm::value_ptr(shadowFit_.lookup));
    glUniform1f(p->Loc("uShadowSize"), static_cast<float>(std::max(1, shadowMap_.size())));
    glUniform1f(p->Loc("uShadowDistance"), shadowDistance_);
    // The offset follows the map's resolution: a texel covering 0.04 world units gives 0.06. It is
    // zero when this view has no shadows.
    glUniform1f(p->Loc("uShadowNormalBias"), viewShadows_ ? shadowFit_.texelWorld * 1.5f : 0.f);
    return p;
}

void Renderer::SetShadowMapSize(int size) {
    shadowMapSize_ = size;
    shadowReady_ = size > 0 && shadowMap_.Init(size);
    // Without the kept map every frame draws all casters, as before it existed.
    if (shadowReady_)
        shadowCache_.Init(size);
    else
        shadowCache_.Release();
    if (size > 0 && !shadowReady_) Log::Warn("Renderer: no shadow map of {}x{}, shadows off", size, size);
}

// Stores the settings with the scale and distance limited, remakes the shadow map only when its
// size changed, and builds the usual variants ahead of the first frame. A variant with shadows
// that fails counts as failure only if there is a shadow map to use it with.
bool Renderer::SetQuality(const RenderQuality& quality) {
    const bool resize = quality.shadowMapSize != shadowMapSize_;
    quality_ = quality;
    // The scene is never larger than the window and never below a quarter of it per side: 2
    // becomes 1 and 0.1 becomes 0.25.
    quality_.renderScale = std::clamp(quality.renderScale, 0.25f, 1.f);
    shadowDistance_ = std::max(quality.shadowDistance, 1.f);
    if (resize) SetShadowMapSize(quality.shadowMapSize);
    sky_.SetPerVertex(quality_.vertexSky);
    unsigned common = shaders::kLit | shaders::kFog;
    if (quality_.vertexLighting) common |= shaders::kVertexLight;
    unsigned shadowed = common | shaders::kShadows | (quality_.softShadows ? 0u : shaders::kHardShadows);
    bool ok = LitProgram(common) != nullptr;
    return (!shadowReady_ || LitProgram(shadowed) != nullptr) && ok;
}

// Adds the milliseconds since the previous mark to the given total, so a call closes the section
// before it. glFinish waits for the GPU, without which only the time to issue commands would be
// counted; that stall is why nothing happens unless profiling is on.
void Renderer::Mark(double& into) {
    if (!profiling_) return;
    glFinish();
    long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    if (markTicks_ > 0) into += static_cast<double>(now - markTicks_) / 1000.0;
    markTicks_ = now;
}

// Rebuilds the item list, lights and settings for the current frame, and hashes them on the way.
// sceneSignature_ covers the scene, stillSignature_ only the casters the shadow cache reports as
// still.
void Renderer::Gather(World& world) {
    items_.clear();
    // A scene load forgets which draws were warmed up, so the new scene's items go through WarmUp
    // again.
    if (world.sceneLoadCount() != warmedScene_) {
        warmedScene_ = world.sceneLoadCount();
        warmed_.clear();
    }
    *lights_ = LightSetup{};
    settings_ = world.renderSettings();
    time_ = static_cast<float>(world.time().unscaledTime);
    // Below any accepted intensity, so the first directional light that is on becomes the sun.
    float sunIntensity = -1;
    SignatureHasher sig;
    AddRenderSettings(sig, settings_);
    std::unordered_map<const Material*, std::uint64_t> materials;
    SignatureHasher still;
    stillCasters_ = 0;
    world.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto* light : o.GetComponents<Light>()) {
            if (!light->enabled() || light->intensity <= 0) continue;
            Color c = light->color * light->intensity;
            if (light->lightType == Light::LightType::Directional) {
                // The brightest directional light wins, and the earlier one on a tie: 0.8, 1.2,
                // 1.0 leaves 1.2. A sun replaced later has already entered the signature, which
                // can cost a redraw but cannot hide a change.
                if (light->intensity <= sunIntensity) continue;
                sunIntensity = light->intensity;
                lights_->sun = true;
                lights_->toLight = -glm::normalize(o.transform().forward());
                lights_->color = c;
                lights_->shadows = light->shadows;
                sig.Add(lights_->toLight);
                sig.Add(c);
                sig.Add(light->shadows);
            } else if (lights_->points < shaders::kMaxPointLights) {
                // Point lights are taken in object order until the array is full; later ones are
                // left out whatever their brightness. The range travels in w and is kept above
                // zero.
                int i = lights_->points++;
                lights_->pointPos[static_cast<size_t>(i)] =
                    Vec4(o.transform().position(), std::max(light->range, 0.01f));
                lights_->pointColor[static_cast<size_t>(i)] = Vec3(c.r, c.g, c.b);
                sig.Add(lights_->pointPos[static_cast<size_t>(i)]);
                sig.Add(c);
            }
        }
        for (auto* mr : o.GetComponents<MeshRenderer>()) {
            if (!mr->enabled() || !mr->visible || !mr->mesh) continue;
            const GpuMesh* gpu = meshes_.Get(mr->mesh, frame_);
            if (!gpu || gpu->indexCount == 0) continue;
            DrawItem item;
            item.mesh = gpu;
            item.model = o.transform().localToWorld();
            // The inverse transpose keeps normals perpendicular to a surface under uneven scale:
            // stretching x by 2 multiplies the normal's x by 0.5.
            item.normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
            item.material = mr->material();
            item.castShadows = mr->castShadows;
            item.receiveShadows = mr->receiveShadows;
            item.transparent = IsTransparent(item.material);
            item.layer = o.layer;
            if (item.castShadows && !item.transparent) {
                item.still = shadowCache_.Still(mr, o.instanceId(), item.model, gpu, gpu->version, frame_);
                if (item.still) {
                    ++stillCasters_;
                    still.Add(gpu);
                    still.Add(gpu->version);
                    still.Add(item.model);
                }
            }
            // Bounding sphere for culling: the box's centre moved by the model matrix, and half
            // its diagonal times the largest axis scale. Half extents (1, 2, 2) give 3, and a
            // scale of (1, 1, 2) makes the radius 6. It may be too large for uneven scales, but
            // does not cut into the mesh.
            Vec3 localCenter = (gpu->boundsMin + gpu->boundsMax) * 0.5f;
            Vec3 half = (gpu->boundsMax - gpu->boundsMin) * 0.5f;
            item.center = Vec3(item.model * Vec4(localCenter, 1.f));
            float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                    glm::length(Vec3(item.model[2]))});
            item.radius = glm::length(half) * scale;
            item.scale = scale;
            items_.push_back(item);
            // Many items share a material, so its hash is computed once per gathering and looked
            // up after that.
            auto [m, fresh] = materials.try_emplace(item.material, 0);
            if (fresh) m->second = HashMaterial(item.material);
            // The version is hashed beside the pointer, because a mesh's contents can change while
            // its address stays the same.
            sig.Add(gpu);
            sig.Add(gpu->version);
            sig.Add(item.model);
            sig.Add(m->second);
            sig.Add(item.castShadows);
            sig.Add(item.receiveShadows);
        }
    });
    sig.Add(lights_->sun);
    sceneSignature_ = sig.value();
    stillSignature_ = still.value();
    if (frame_ % 120 == 0) shadowCache_.Forget(frame_);
    // Tells RenderView that the list already belongs to this frame.
    gatheredFrame_ = frame_;
}

// Starts a new frame and returns the signature of what its views would show. The RenderWorld call
// that follows uses this gathering and frame number instead of making its own, so changes to the
// world between the two can be missed.
std::uint64_t Renderer::Prepare(World& world) {
    ++frame_;
    Gather(world);
    prepared_ = true;
    SignatureHasher sig;
    sig.Add(sceneSignature_);
    for (Camera* cam : world.FindObjectsOfType<Camera>())
        if (cam->enabled() || cam->renderFrame == world.time().frameCount) AddCamera(sig, *cam);
    // The main camera's address is included, so switching between two cameras that are both
    // enabled changes the signature.
    sig.Add(Camera::Main(world));
    sig.Add(quality_.renderScale);
    sig.Add(shadowMapSize_);
    viewSignature_ = sig.value();
    return viewSignature_;
}

void Renderer::RenderWorld(World& world, int screenWidth, int screenHeight) {
    stats_ = {};
    // With no earlier mark, the next call only starts the clock and adds nothing.
    markTicks_ = 0;
    Mark(untimed_);
    const bool prepared = prepared_;
    if (!prepared_) {
        ++frame_;
        Gather(world);
    }
    // A preparation serves one call; a later RenderWorld without Prepare gathers afresh.
    prepared_ = false;
    // What the target cameras draw is part of the prepared signature (their places and matrices, and the
    // scene they see): when the main view is held, so are they.
    const bool held = prepared && sceneHeld_ && heldSignature_ == viewSignature_;
    if (!held) RenderTargetCameras(world);

    screen_.SetScreenSize(screenWidth, screenHeight);
    Camera* main = Camera::Main(world);
    if (main) {
        // The scene is drawn into a texture with a depth buffer of its own (the window has none) and then
        // put on the screen (smoothed, and upscaled when smaller); the UI is drawn afterwards at the
        // screen's own resolution.
        const int sw = std::max(1, static_cast<int>(std::lround(screenWidth * quality_.renderScale)));
        // Rounded to the nearest pixel: a 1366x768 window at 0.75 gives 1025x576. The lower limit
        // of 1 keeps a window of no size from asking for an empty texture.
        const int sh = std::max(1, static_cast<int>(std::lround(screenHeight * quality_.renderScale)));
        const bool smooth = quality_.smoothEdges && post_.ready();
        if (!scene_.valid() || scene_.kind() != RenderTarget::Kind::Texture2D || scene_.width() != sw ||
            scene_.height() != sh) {
            // A new texture has no picture in it, so the held one must be given up before the
            // reuse test below.
            sceneHeld_ = false;
            if (!scene_.CreateTexture2D(sw, sh) && !sceneWarned_) {
                Log::Warn("Renderer: no {}x{} scene target, drawing straight to the window (without depth)",
                          sw, sh);
                sceneWarned_ = true;
            }
        }
        // After a failed creation the kind is still Texture2D but valid() is false, so the view
        // goes straight to the window.
        const bool offscreen = scene_.valid() && scene_.kind() == RenderTarget::Kind::Texture2D;
        // sceneHeld_ is tested again because held was worked out before the target could be
        // remade.
        const bool reuse = offscreen && held && sceneHeld_;
        if (!reuse) {
            // The aspect comes from the window and not from the rounded scene size, so rounding
            // does not stretch the picture.
            ViewDesc view = CameraView(
                *main, static_cast<float>(screenWidth) / static_cast<float>(std::max(1, screenHeight)));
            view.keepShadows = true;
            RenderView(world, view, offscreen ? scene_ : screen_);
        }
        // Without Prepare, viewSignature_ belongs to some earlier frame, so such a picture must
        // not be reused.
        sceneHeld_ = offscreen && prepared;
        heldSignature_ = viewSignature_;
        stats_.sceneWidth = offscreen ? sw : screenWidth;
        stats_.sceneHeight = offscreen ? sh : screenHeight;
        // Runs for a reused scene as well: what is held is the offscreen texture, not the window's
        // contents.
        if (offscreen) {
            if (post_.ready()) {
                // The callback ends the smoothing time between the two passes. When smoothing
                // draws directly to the window the callback does not run, and the whole time goes
                // to the upscale total.
                post_.Present(scene_, screenWidth, screenHeight, smooth, [this] { Mark(passTimes_.smooth); });
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, screenWidth, screenHeight);
            } else {
                // A full-screen triangle: on llvmpipe a filtered glBlitFramebuffer takes twice as long.
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, screenWidth, screenHeight);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE);
                glDepthMask(GL_FALSE);
                upscale_.Use();
                glUniform1i(upscale_.Loc("uScene"), 0);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, scene_.texture());
                glBindVertexArray(emptyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                glBindVertexArray(0);
                glDepthMask(GL_TRUE);
            }
            Mark(passTimes_.upscale);
        }
    } else {
        // With no main camera the window is just cleared to the fog colour, and the next camera
        // view must be drawn anew.
        sceneHeld_ = false;
        screen_.Bind();
        const Color& c = settings_.fogColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (profiling_) ++passTimes_.frames;
    if (frame_ % 120 == 0) {
        meshes_.Collect(frame_);
        textures_.Collect(frame_);
    }
}

// Draws the gathered items from one view into a target. Gathers first if nobody has for this
// frame.
void Renderer::RenderView(World& world, const ViewDesc& view, RenderTarget& target, int face) {
    if (gatheredFrame_ != frame_) Gather(world);
    bool shadows = view.shadows && shadowReady_ && lights_->sun && lights_->shadows;
    if (view.sky && settings_.skybox) sky_.Prepare(*settings_.skybox);
    GLuint shadowTexture = 0;
    if (shadows) {
        Mark(untimed_);
        shadowTexture = PrepareShadows(view);
        Mark(passTimes_.shadow);
    }

    // Bound after the shadow step, so whatever framebuffer and viewport that step leaves behind do
    // not matter.
    target.Bind(face);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth writes must be on before the clear below, since glClear leaves the depth buffer alone
    // while they are masked.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    Color bg = settings_.skybox ? SkyHorizonColor(*settings_.skybox) : view.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FrontFaceFor(view.view);

    viewShadows_ = shadows;
    viewProj_ = view.projection * view.view;
    viewPosition_ = view.position;
    // Marks the view values held by every lit program as out of date. It must move whenever the
    // fields above change, or UseLit would keep the last view's camera.
    ++viewEpoch_;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Back to unit 0, where BindMaterial expects to bind the main texture.
    glActiveTexture(GL_TEXTURE0);
    Mark(untimed_);
    // A sampler bound to a unit overrides the texture's own wrapping and filtering. It is taken
    // off after the items so that other users of unit 0 see their textures' own settings.
    glBindSampler(0, repeatSampler_);
    DrawItems(view, false);
    glBindSampler(0, 0);
    Mark(passTimes_.opaque);

    if (view.sky && settings_.skybox) {
        SkyView sv;
        Mat4 rotView = view.view;
        // Drops the camera's movement and keeps its rotation, so the sky stays equally far
        // wherever the camera goes.
        rotView[3] = Vec4(0, 0, 0, 1);
        sv.viewProjRotation = view.projection * rotView;
        sv.invViewProjRotation = glm::inverse(sv.viewProjRotation);
        sv.toSun = lights_->sun ? lights_->toLight : Vec3(0.35f, 0.55f, 0.75f);
        sv.fogColor = settings_.fogColor;
        sv.fog = settings_.fog;
        sv.time = time_;
        // The sky comes after the opaque items to fill only what they left open. Less-or-equal
        // lets a fragment at depth 1 pass against the cleared value of 1, which plain less would
        // refuse.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        sky_.Draw(*settings_.skybox, sv);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        ++stats_.drawCalls;
        Mark(passTimes_.sky);
    }

    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: source 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still tested against the opaque depth but do not write theirs, so one does
    // not hide another behind it.
    glDepthMask(GL_FALSE);
    glBindSampler(0, repeatSampler_);
    DrawItems(view, true);
    glBindSampler(0, 0);
    Mark(passTimes_.transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Picks the shader variant from the material, the item and the current view, so viewShadows_ and
// the lights must be set first. An item without a material counts as lit; an unlit one can still
// take texture, mirror, cube and fog.
unsigned Renderer::FeaturesOf(const DrawItem& it) const {
    const Material* m = it.material;
    unsigned f = 0;
    const bool lit = !m || m->shader.find("Unlit") == std::string::npos;
    if (lit) f |= shaders::kLit;
    // With one comparison per pixel a shadow falls on a small thing (a car, a coin) in a few texels whose
    // steps show as a saw-tooth across it; such things take none there, and still cast theirs.
    const bool steps = !quality_.softShadows && it.radius < kSmallReceiver;
    if (lit && viewShadows_ && it.receiveShadows && !steps)
        f |= shaders::kShadows | (quality_.softShadows ? 0u : shaders::kHardShadows);
    if (lit && quality_.vertexLighting) f |= shaders::kVertexLight;
    if (lit && lights_->points > 0) f |= shaders::kPoints;
    if (m) {
        auto t = m->textures.find("_MainTex");
        if (t != m->textures.end() && t->second) f |= shaders::kTexture;
        if (!m->targets.empty()) {
            // BindMaterial makes the same SampledTarget tests, so a variant that reads a
            // reflection or cube also gets one bound.
            if (SampledTarget(m->GetTarget("_ReflectionTex"), RenderTarget::Kind::Texture2D))
                f |= shaders::kMirror;
            if (SampledTarget(m->GetTarget("_Cube"), RenderTarget::Kind::Cube)) f |= shaders::kCube;
        }
    }
    if (settings_.fog) f |= shaders::kFog;
    return f;
}

// Sends one material's values to p, which must be the program in use, with texture unit 0 active.
// A null material gets the same defaults as missing properties, and unit 0 is active again at the
// end.
void Renderer::BindMaterial(GlProgram& p, const Material* m) {
    Color c = m ? m->color() : Color::White();
    glUniform4f(p.Loc("uColor"), c.r, c.g, c.b, c.a);
    glUniform1f(p.Loc("uGloss"), m ? std::clamp(m->GetFloat("_Glossiness", 0.25f), 0.f, 1.f) : 0.25f);
    glUniform1f(p.Loc("uSpecular"), m ? m->GetFloat("_Specular", 0.15f) : 0.15f);
    Color e = m ? m->GetColor("_EmissionColor", Color::Black()) : Color::Black();
    glUniform3f(p.Loc("uEmission"), e.r, e.g, e.b);
    const Vec2 offset = m ? m->GetTextureOffset("_MainTex") : Vec2(0.f);
    glBindTexture(GL_TEXTURE_2D, MainTexture(m));
    glUniform4f(p.Loc("uMainTexST"), 1, 1, offset.x, offset.y);
    if (m && !m->targets.empty()) {
        if (const RenderTarget* r =
                SampledTarget(m->GetTarget("_ReflectionTex"), RenderTarget::Kind::Texture2D)) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, r->texture());
            const Mat4 proj = m->GetMatrix("_ProjMatrix");
            glUniformMatrix4fv(p.Loc("uProjMatrix"), 1, GL_FALSE, glm::value_ptr(proj));
            glUniform1f(p.Loc("uReflectivity"), std::clamp(m->GetFloat("_Reflectivity", 0.5f), 0.f, 1.f));
        }
        if (const RenderTarget* c = SampledTarget(m->GetTarget("_Cube"), RenderTarget::Kind::Cube)) {
            glActiveTexture(GL_TEXTURE3);
            glBindTexture(GL_TEXTURE_CUBE_MAP, c->texture());
            glUniform1f(p.Loc("uCubeStrength"), std::clamp(m->GetFloat("_CubeStrength", 0.45f), 0.f, 1.f));
        }
        glActiveTexture(GL_TEXTURE0);
    }
    // 0 draws both sides, 1 drops front faces, and any other value drops back faces, as does a
    // missing property.
    int cull = m ? static_cast<int>(m->GetFloat("_Cull", 2)) : 2;
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
}

GLuint Renderer::MainTexture(const Material* m) {
    if (m) {
        auto it = m->textures.find("_MainTex");
        if (it != m->textures.end() && it->second) return textures_.Get(it->second, frame_);
    }
    return textures_.white();
}

void Renderer::WarmUp(bool transparent) {
    // A software rasteriser compiles a program's code for each texture and target it is first drawn with,
    // 5 to 15 ms at a time, on this thread. Whatever the scene holds is drawn once as a speck (one triangle
    // with every corner at the world's origin, which covers no pixel) the frame it is gathered, in view or
    // not, so that the first sight of it later (the car behind an intro's camera, a prop round a corner)
    // holds no frame up.
    GLint target = 0;
    // The target is part of the key, so an item warmed up for one framebuffer is drawn again for
    // another.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    static const Mat4 kSpeck = [] {
        // All zero but for the last element, so every vertex lands on (0, 0, 0, 1) and the
        // triangle has no area.
        Mat4 m(0.f);
        m[3][3] = 1;
        return m;
    }();
    for (const DrawItem& it : items_) {
        if (it.transparent != transparent) continue;
        const unsigned features = FeaturesOf(it);
        const GLuint texture = MainTexture(it.material);
        // Blending is part of the way too: one variant drawn opaque and blended is two ways.
        const std::uint64_t key =
            (static_cast<std::uint64_t>(features) << 41) ^ (static_cast<std::uint64_t>(transparent) << 40) ^
            (static_cast<std::uint64_t>(texture) << 20) ^ static_cast<std::uint64_t>(target);
        // The key is recorded before the program is looked up, so a variant that fails is not
        // tried again here. The fields sit side by side: target from bit 0, texture from 20,
        // blending at 40, features from 41.
        if (!warmed_.insert(key).second) continue;
        GlProgram* program = UseLit(features);
        if (!program) continue;
        BindMaterial(*program, it.material);
        glUniformMatrix4fv(program->Loc("uModel"), 1, GL_FALSE, glm::value_ptr(kSpeck));
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, std::min<GLsizei>(3, it.mesh->indexCount), GL_UNSIGNED_INT, nullptr);
    }
}

// Draws one pass, opaque or blended, for one view: warms up, drops what the mask or frustum
// excludes, sorts, then draws while changing as little state as it can. The pointers in visible
// refer into items_, which must not grow meanwhile.
void Renderer::DrawItems(const ViewDesc& view, bool transparent) {
    WarmUp(transparent);
    Mat4 viewProj = view.projection * view.view;
    Planes planes = FrustumPlanes(viewProj);
    std::vector<DrawItem*> visible;
    visible.reserve(items_.size());
    for (DrawItem& it : items_) {
        if (it.transparent != transparent) continue;
        // Only layers 0 to 31 have a bit in the mask; items on other layers are not masked out.
        // Layer 5 needs bit 0x20.
        if (it.layer >= 0 && it.layer < 32 && !(view.cullingMask & (1 << it.layer))) continue;
        if (!SphereVisible(planes, it.center, it.radius)) {
            ++stats_.culled;
            continue;
        }
        // Depth along the view direction, not straight-line distance.
        it.sortKey = glm::dot(it.center - view.position, view.forward);
        visible.push_back(&it);
    }
    // Opaque near to far (early depth rejection), blended far to near.
    std::sort(visible.begin(), visible.end(), [transparent](const DrawItem* a, const DrawItem* b) {
        return transparent ? a->sortKey > b->sortKey : a->sortKey < b->sortKey;
    });
    GlProgram* program = nullptr;
    // No variant has every bit set, so the first item always selects a program. This also replaces
    // whatever program and material WarmUp left bound.
    unsigned boundFeatures = ~0u;
    const Material* bound = nullptr;
    for (DrawItem* it : visible) {
        unsigned features = FeaturesOf(*it);
        if (features != boundFeatures) {
            program = UseLit(features);
            boundFeatures = features;
            // Uniforms belong to a program, so after a switch the material is sent again even if
            // it is the same one.
            bound = nullptr;
            if (program) BindMaterial(*program, it->material);
            bound = it->material;
        } else if (it->material != bound) {
            if (program) BindMaterial(*program, it->material);
            bound = it->material;
        }
        if (!program) continue;
        glUniformMatrix4fv(program->Loc("uModel"), 1, GL_FALSE, glm::value_ptr(it->model));
        glUniformMatrix3fv(program->Loc("uNormalMat"), 1, GL_FALSE, glm::value_ptr(it->normalMat));
        glBindVertexArray(it->mesh->vao);
        // Given the model matrix, scale and planes, DrawVisible returns the number of triangles to
        // count for this mesh.
        stats_.triangles += DrawVisible(*it->mesh, it->model, it->scale, planes);
        ++stats_.drawCalls;
    }
}

}  // namespace ht::frontend
