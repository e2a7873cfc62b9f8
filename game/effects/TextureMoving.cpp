/*
 * Scrolls a material's main texture by setting its offset from the world clock on each physics
 * step while `scroll` is set.
 */
#include "game/effects/TextureMoving.h"

#include "engine/core/World.h"
#include "engine/render/Render.h"

namespace game {

void textureMoving::Describe(ht::TypeBuilder<textureMoving>& t) {
    t.Field("horizontalScrollSpeed", &textureMoving::horizontalScrollSpeed)
        .Field("verticalScrollSpeed", &textureMoving::verticalScrollSpeed)
        .Field("scroll", &textureMoving::scroll)
        .Op("DoActivateTrigger", &textureMoving::DoActivateTrigger);
}

void textureMoving::FixedUpdate() {
    if (!scroll) return;
    auto* r = gameObject().GetComponent<ht::MeshRenderer>();
    if (!r || !r->material()) return;
    // Time is not summed here, so after a pause the texture jumps to where it would have been.
    auto t = static_cast<float>(world().time().time);
    r->material()->SetTextureOffset("_MainTex", {t * horizontalScrollSpeed, t * verticalScrollSpeed});
}

}  // namespace game
