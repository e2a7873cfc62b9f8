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
    if (world().prefs().GetInt(Keys::TutShow, 0) == 1) {
        world().SetTimeScale(1);
        gameObject().SetActive(false);
        return;
    }
    StartCoroutine(ShowFirstPage());
}

ht::Coroutine TutorialHandler::ShowFirstPage() {
    co_await ht::WaitForSeconds(1.5);
    // Seen as soon as its first page shows: leaving mid-way does not bring it back.
    world().prefs().SetInt(Keys::TutShow, 1);
    world().SetTimeScale(0);
    HideAll();
    ShowPage(0);
}

void TutorialHandler::HideAll() {
    for (auto* o : objectsToShow)
        if (o) o->SetActive(false);
}

void TutorialHandler::ShowPage(int page) {
    if (page < 0 || page >= static_cast<int>(textToShow.size())) return;
    if (textField) textField->text = textToShow[static_cast<std::size_t>(page)];
    if (page < static_cast<int>(objectsToShow.size()) && objectsToShow[static_cast<std::size_t>(page)])
        objectsToShow[static_cast<std::size_t>(page)]->SetActive(true);
}

void TutorialHandler::next() {
    HideAll();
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
    if (changeHeight) manager->drivingCamera->height = camAngle;
    if (changeDistance) manager->drivingCamera->distance = camDistance;
}

}  // namespace game
