/*
 * Runs a paged tutorial once per player over a stopped game, fits its wording to the input device,
 * and adds a self-hiding hint and a camera trigger. TutorialHandler waits, stops time and shows
 * page 0; each next() moves one page on until the texts run out, and closing restarts time.
 * TutorialDeviceTexts writes into the handler's own lists, so later pages pick up the new words.
 */
#include "game/modes/stunt/Tutorial.h"

#include "engine/core/World.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/core/Keys.h"
#include "game/modes/stunt/CameraAngleChange.h"
#include "game/modes/stunt/IngameManager.h"

namespace game {

void TutorialHandler::Describe(ht::TypeBuilder<TutorialHandler>& t) {
    t.Field("index", &TutorialHandler::index)
        .Field("textToShow", &TutorialHandler::textToShow)
        .Field("objectsToShow", &TutorialHandler::objectsToShow)
        .Op("next", &TutorialHandler::next);
}

void TutorialHandler::Start() {
    // A stored 1 means the tutorial was already seen: it sets normal speed and switches itself off
    // before any coroutine starts.
    if (world().prefs().GetInt(Keys::TutShow, 0) == 1) {
        world().SetTimeScale(1);
        gameObject().SetActive(false);
        return;
    }
    // Nothing of it shows until its first page does.
    HideAll();
    if (panel) panel->SetActive(false);
    StartCoroutine(ShowFirstPage());
}

ht::Coroutine TutorialHandler::ShowFirstPage() {
    co_await ht::WaitForSeconds(1.5);
    // Seen as soon as its first page shows: leaving mid-way does not bring it back.
    world().prefs().SetInt(Keys::TutShow, 1);
    world().SetTimeScale(0);
    HideAll();
    if (panel) panel->SetActive(true);
    ShowPage(0);
}

void TutorialHandler::HideAll() {
    for (auto* o : objectsToShow)
        if (o) o->SetActive(false);
}

// There may be fewer pictures than texts, or null entries; such a page shows its text alone.
void TutorialHandler::ShowPage(int page) {
    if (page < 0 || page >= static_cast<int>(textToShow.size())) return;
    if (textField) textField->text = textToShow[static_cast<std::size_t>(page)];
    if (page < static_cast<int>(objectsToShow.size()) && objectsToShow[static_cast<std::size_t>(page)])
        objectsToShow[static_cast<std::size_t>(page)]->SetActive(true);
}

void TutorialHandler::next() {
    HideAll();
    // With three texts, index goes 0, 1, 2, and the third call makes it 3 and closes.
    index += 1;
    if (index < static_cast<int>(textToShow.size())) {
        ShowPage(index);
    } else {
        Close();
    }
}

void TutorialHandler::Close() {
    world().prefs().SetInt(Keys::TutShow, 1);
    world().SetTimeScale(1);
    gameObject().SetActive(false);
}

const std::string& TutorialDeviceTexts::Words::For(ht::InputDevice d) const {
    switch (d) {
        case ht::InputDevice::Keyboard:
            return keyboard.empty() ? pointer : keyboard;
        case ht::InputDevice::Gamepad:
            return gamepad.empty() ? pointer : gamepad;
        default:
            return pointer;
    }
}

void TutorialDeviceTexts::Update() {
    // Mouse and touch become the same value, so switching between them rewrites nothing.
    ht::InputDevice d = world().input().lastDevice;
    // The mouse and touch both mean the on-screen controls.
    if (ht::IsPointerDevice(d)) d = ht::InputDevice::None;
    if (d != shown_) {
        shown_ = d;
        Apply();
    }
}

void TutorialDeviceTexts::Apply() {
    if (!tutorial) return;
    auto& texts = tutorial->textToShow;
    const auto page = static_cast<std::size_t>(tutorial->index);
    // Decided before the texts change, because it compares the field with the old words. A field
    // showing something else, or an index past the last page, is left alone.
    const bool onScreen =
        tutorial->textField && page < texts.size() && tutorial->textField->text == texts[page];
    for (std::size_t i = 0; i < pages.size() && i < texts.size(); ++i)
        texts[i] = pages[i].For(shown_);
    if (onScreen) tutorial->textField->text = texts[page];
    for (std::size_t i = 0; i < pictures.size() && i < tutorial->objectsToShow.size(); ++i)
        if (auto* o = tutorial->objectsToShow[i])
            if (auto* t = o->GetComponentInChildren<ht::Text>(true)) t->text = pictures[i].For(shown_);
}

void HintTextHello::Start() {
    StartCoroutine(HideLater());
}

ht::Coroutine HintTextHello::HideLater() {
    co_await ht::WaitForSeconds(3);
    gameObject().SetActive(false);
}

void CameraAngleChange::OnTriggerEnter(ht::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    IngameManager* manager = IngameManager::instance;
    if (!manager || !manager->drivingCamera) return;
    // camAngle is assigned as a height. Each flag works alone, so a trigger can change one setting
    // and keep the other.
    if (changeHeight) manager->drivingCamera->height = camAngle;
    if (changeDistance) manager->drivingCamera->distance = camDistance;
}

}  // namespace game
