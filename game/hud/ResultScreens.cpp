/*
 * Animates the numbers on the result panels and switches their buttons as the counts end.
 * MissionComplete chains its ticks, each one starting the next, and numbers its runs so that
 * callbacks of an older run do nothing. TimeFinished counts in a coroutine on real time.
 * EffectUpScore works in physics steps: StartEffect computes the amounts per step, and FixedUpdate
 * adds them until the text is back at its resting look. Objects that are not set are skipped, and
 * the counts go on without them.
 */
#include "game/hud/ResultScreens.h"

#include "engine/core/World.h"

#include <cmath>
#include <string>

namespace game {
namespace {

void SetActive(ht::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetText(ht::Text* t, int value) {
    if (t) t->text = std::to_string(value);
}

}  // namespace

// ---------------------------------------------------------------- MissionComplete

MissionComplete* MissionComplete::instance = nullptr;

void MissionComplete::Describe(ht::TypeBuilder<MissionComplete>& t) {
    t.Field("btnCancel", &MissionComplete::btnCancel)
        .Field("imageTime", &MissionComplete::imageTime)
        .Field("imageHand", &MissionComplete::imageHand)
        .Field("txtCountDown", &MissionComplete::txtCountDown)
        .Field("maxTime", &MissionComplete::maxTime)
        .Field("currentTime", &MissionComplete::currentTime)
        .Op("CallStart", &MissionComplete::CallStart)
        .Op("EndCountDown", &MissionComplete::EndCountDown);
}

void MissionComplete::Awake() {
    // The first object awake keeps the slot; OnDestroy clears it only for its owner, so a
    // duplicate going away leaves the pointer intact.
    if (!instance) instance = this;
}

void MissionComplete::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MissionComplete::CallStart() {
    // Callbacks compare the serial they captured with this one. That also stops a pending plain
    // delay, which the tween Cancel below does not cover.
    ++serial_;
    if (txtCountDown) {
        world().tweens().Cancel(txtCountDown->gameObject());
        // A pulse cut short leaves the number below full size, so the scale is put back.
        txtCountDown->transform().localScale = ht::Vec3(1.f);
    }
    currentTime = maxTime;
    SetText(txtCountDown, currentTime);
    SetActive(btnCancel, false);
    Tick();
}

// One tick is half a second down to half size and half a second back, then finish lowers the count
// and calls Tick again. From 5 the number reads 4, 3, 2, 1, 0 as the seconds pass, and at 0 the
// images go and btnCancel appears.
void MissionComplete::Tick() {
    long long serial = serial_;
    auto finish = [this, serial] {
        if (serial != serial_) return;
        currentTime -= 1;
        SetText(txtCountDown, currentTime);
        if (currentTime > 0) {
            Tick();
        } else {
            SetActive(imageTime, false);
            SetActive(imageHand, false);
            SetActive(btnCancel, true);
        }
    };
    if (!txtCountDown) {
        // Nothing to pulse: keep the one-second rhythm with a plain delay.
        After(1.0, finish);
        return;
    }
    auto& tweens = world().tweens();
    ht::GameObject& number = txtCountDown->gameObject();
    tweens.Scale(number, ht::Vec3(0.5f, 0.5f, 1), 0.5f).OnComplete([this, serial, finish, &number] {
        if (serial != serial_) return;
        world().tweens().Scale(number, ht::Vec3(1, 1, 1), 0.5f).OnComplete(finish);
    });
}

void MissionComplete::EndCountDown() {
    SetActive(imageTime, false);
}

// ---------------------------------------------------------------- TimeFinished

void TimeFinished::Describe(ht::TypeBuilder<TimeFinished>& t) {
    t.Field("btnCancel", &TimeFinished::btnCancel)
        .Field("imageTime", &TimeFinished::imageTime)
        .Field("txtCountDown", &TimeFinished::txtCountDown)
        .Field("maxTime", &TimeFinished::maxTime)
        .Field("currentTime", &TimeFinished::currentTime)
        .Op("CallStart", &TimeFinished::CallStart);
}

void TimeFinished::CallStart() {
    currentTime = maxTime;
    SetText(txtCountDown, currentTime);
    SetActive(btnCancel, false);
    // Without this, a second CallStart during a count would leave two coroutines lowering the same
    // number.
    if (run_) StopCoroutine(run_);
    run_ = StartCoroutine(CountDown());
}

ht::Coroutine TimeFinished::CountDown() {
    while (true) {
        // Tested before the wait, so a maxTime of 0 or less shows btnCancel without waiting, while
        // 5 shows it after five seconds.
        if (currentTime <= 0) {
            SetActive(btnCancel, true);
            co_return;
        }
        co_await ht::WaitForSecondsRealtime(1);
        currentTime -= 1;
        SetText(txtCountDown, currentTime);
    }
}

// ---------------------------------------------------------------- EffectUpScore

void EffectUpScore::Describe(ht::TypeBuilder<EffectUpScore>& t) {
    // StartEffect is overloaded, so each cast picks the version to register; a bare member pointer
    // would be ambiguous.
    t.Field("timeEffect", &EffectUpScore::timeEffect)
        .Field("timeHalfEffect", &EffectUpScore::timeHalfEffect)
        .Field("colorEffect", &EffectUpScore::colorEffect)
        .Field("addSizeFont", &EffectUpScore::addSizeFont)
        .Field("myText", &EffectUpScore::myText)
        .Field("oldColor", &EffectUpScore::oldColor)
        .Field("oldSize", &EffectUpScore::oldSize)
        .Field("mesEffect", &EffectUpScore::mesEffect)
        .Field("runUp", &EffectUpScore::runUp)
        .Field("runTime", &EffectUpScore::runTime)
        .Field("stepScore", &EffectUpScore::stepScore)
        .Field("scoreRun", &EffectUpScore::scoreRun)
        .Field("scoreNew", &EffectUpScore::scoreNew)
        .Field("stepSize", &EffectUpScore::stepSize)
        .Op("StartEffect", static_cast<void (EffectUpScore::*)(int)>(&EffectUpScore::StartEffect))
        .Op("StartEffect", static_cast<void (EffectUpScore::*)(int, int)>(&EffectUpScore::StartEffect));
}

// Takes effect once, whether Start or StartEffect comes first. Reading the colour and size again
// during an animation would take a swollen text for the resting look.
void EffectUpScore::Init() {
    if (initialised_) return;
    initialised_ = true;
    timeHalfEffect = timeEffect / 2;
    if (!myText) myText = gameObject().GetComponent<ht::Text>();
    if (myText) {
        oldColor = myText->color;
        oldSize = myText->fontSize;
    }
}

void EffectUpScore::Start() {
    Init();
}

void EffectUpScore::StartEffect(int score) {
    StartEffect(score, 0);
}

void EffectUpScore::StartEffect(int score, int currentScore) {
    // A call before the first frame (the panel was just shown) sets up first, so the resting look is the
    // text's own.
    Init();
    if (myText && mesEffect) {
        // A new start replaces a running animation from the resting look.
        myText->color = oldColor;
        myText->fontSize = oldSize;
    }
    scoreNew = static_cast<float>(score);
    // Guards the divisions below against zero. The half can be zero through integer halving too:
    // timeEffect 1 gives timeHalfEffect 0.
    float steps = timeEffect != 0 ? static_cast<float>(timeEffect) : 1.f;
    float half = timeHalfEffect != 0 ? static_cast<float>(timeHalfEffect) : 1.f;
    // With the default timeEffect of 10, going from 100 to 150 adds 5 per step. Size and colour
    // use the half instead: addSizeFont 5 over 5 steps is 1 per step, so size 20 swells to 25.
    stepScore = (static_cast<float>(score) - static_cast<float>(currentScore)) / steps;
    scoreRun = static_cast<float>(currentScore);
    stepColor = (colorEffect - oldColor) / half;
    stepSize = static_cast<float>(addSizeFont) / half;
    runTime = 0;
    runUp = true;
    mesEffect = true;
}

void EffectUpScore::Show(float value) {
    if (myText) myText->text = std::to_string(static_cast<long long>(std::nearbyint(value)));
}

// With timeHalfEffect 5 the animation takes twelve steps: five swelling, one that turns runUp
// round, five shrinking and a closing one.
void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    scoreRun += stepScore;
    Show(scoreRun);
    if (runTime < timeHalfEffect) {
        runTime += 1;
        if (myText) {
            if (runUp) {
                myText->color = myText->color + stepColor;
                myText->fontSize =
                    static_cast<int>(std::nearbyint(static_cast<float>(myText->fontSize) + stepSize));
            } else {
                myText->color = myText->color - stepColor;
                myText->fontSize =
                    static_cast<int>(std::nearbyint(static_cast<float>(myText->fontSize) - stepSize));
            }
        }
    } else if (runUp) {
        runUp = false;
        runTime = 0;
    } else {
        mesEffect = false;
        // The exact score and the saved look are written at the end, so rounding in the added
        // steps leaves no trace.
        Show(scoreNew);
        if (myText) {
            myText->color = oldColor;
            myText->fontSize = oldSize;
        }
    }
}

// ---------------------------------------------------------------- StartingMessage

StartingMessage* StartingMessage::instance = nullptr;

void StartingMessage::Describe(ht::TypeBuilder<StartingMessage>& t) {
    t.Field("btnGotit", &StartingMessage::btnGotit)
        .Field("btnAds", &StartingMessage::btnAds)
        .Op("HintBtnAds", &StartingMessage::HintBtnAds);
}

void StartingMessage::Awake() {
    if (!instance) instance = this;
}

void StartingMessage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StartingMessage::HintBtnAds() {
    SetActive(btnAds, false);
    // With the advert button gone, the remaining one slides to local x 0 over half a second.
    if (btnGotit) world().tweens().MoveLocalX(*btnGotit, 0, 0.5f);
}

}  // namespace game
