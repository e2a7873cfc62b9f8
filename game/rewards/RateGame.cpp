/*
 * Handles the star rating and the privacy question. A star press stores the rated flag, paints the
 * stars and starts a coroutine that waits a second, opens the store page for a full rating and
 * hides the panel. The privacy answers all pass through Answered, which closes the dialogue and
 * stores that the question was shown.
 */
#include "game/rewards/RateGame.h"

#include "engine/core/World.h"
#include "game/core/Keys.h"
#include "game/rewards/OutsideLinks.h"

namespace game {

RateGame* RateGame::instance = nullptr;

void RateGame::Describe(ht::TypeBuilder<RateGame>& t) {
    t.Op("ButtonStar", &RateGame::ButtonStar).Op("OpenPopUp", &RateGame::OpenPopUp);
}

void RateGame::Awake() {
    if (instance) return;  // later ones stay alongside the first
    instance = this;
    // Only a root object can outlive its scene.
    if (!gameObject().transform().parent()) world().DontDestroyOnLoad(gameObject());
}

void RateGame::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RateGame::Start() {
    for (ht::Image* s : star)
        if (s) s->sprite = starFail;
}

void RateGame::ButtonStar(int index) {
    // Stored before the wait, so the flag is kept even if the coroutine never reaches its end.
    world().prefs().SetInt(Keys::Rated, 1);
    // The index is a number of stars, not a position: 3 turns positions 0, 1 and 2 gold and the
    // others to starFail.
    for (std::size_t i = 0; i < star.size(); ++i)
        if (star[i]) star[i]->sprite = static_cast<int>(i) < index ? starGold : starFail;
    StartCoroutine(OpenRateGame(index));
}

ht::Coroutine RateGame::OpenRateGame(int index) {
    // Real time: a paused game still opens the page.
    co_await ht::WaitForSecondsRealtime(1);
    if (index > 4) OpenAddress(world(), StorePage(world().device().packageName));
    if (main) main->SetActive(false);
}

void RateGame::OpenPopUp(bool check) {
    if (main) main->SetActive(check);
}

void PrivacyPolicy::Describe(ht::TypeBuilder<PrivacyPolicy>& t) {
    t.Op("yesClicked", &PrivacyPolicy::yesClicked)
        .Op("noClicked", &PrivacyPolicy::noClicked)
        .Op("showPrivacyClicked", &PrivacyPolicy::showPrivacyClicked);
}

// Yes and no have the same effect: the profile records that an answer was given, not which one.
void PrivacyPolicy::Answered() {
    if (privacyPolicyDialogue) privacyPolicyDialogue->SetActive(false);
    world().prefs().SetInt(Keys::PolicyShow, 1);
}

void PrivacyPolicy::yesClicked() {
    Answered();
}

void PrivacyPolicy::noClicked() {
    Answered();
}

void PrivacyPolicy::showPrivacyClicked() {
    // The answer is stored first, so it is kept even when the page cannot be opened.
    Answered();
    OpenAddress(world(), links::kPrivacyPage);
}

}  // namespace game
