#include "game/bot/Autopilot.h"

#include "engine/core/World.h"
#include "engine/headless/Headless.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "game/app/Trace.h"
#include "game/pickups/Helmet.h"
#include "game/profile/PlayerInfo.h"
#include "game/run/Character.h"
#include "game/run/Game.h"
#include "game/track/Coin.h"
#include "game/track/IPickup.h"
#include "game/track/Track.h"
#include "game/ui/SaveMePopup.h"

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kLaneHalfWidth = 6.f;   // an object this close to a lane's centre stands in it
constexpr float kJumpClearance = 15.f;  // tops up to this above the feet are jumped (a jump reaches 20)
constexpr float kRollClearance = 0.5f;  // share of the body a rolling runner still needs
constexpr float kSwipeLength = 220.f;   // pixels
// Room for what one look gathers. The view takes in a few hundred world units of track, which holds
// on the order of a hundred colliders (the whole menu scene has about 500), and far fewer ramps.
constexpr std::size_t kSeenRoom = 512;
constexpr std::size_t kRampRoom = 128;
constexpr std::size_t kLaneRoom = 8;
}  // namespace

Autopilot::Autopilot(engine::World& world, engine::Headless& input) : _world(world), _input(input) {
    _lanes.reserve(kLaneRoom);
    _laneX.reserve(kLaneRoom);
    _seen.reserve(kSeenRoom);
    _ramps.reserve(kRampRoom);
}

void Autopilot::Reset() {
    _cooldownFrames = 0;
    _menuFrames = 0;
    _menuStayFrames = 0;
}

bool Autopilot::Busy() const { return !_input.scriptIdle() || _cooldownFrames > 0; }

void Autopilot::Note(const char* action) {
    if (!Trace::On()) return;
    nlohmann::json lanes = nlohmann::json::array();
    static const char* kNeeds[] = {"-", "jump", "roll", "avoid"};
    for (const LaneView& v : _lanes)
        lanes.push_back({{"clear", std::lround(v.clear)},
                         {"need", kNeeds[int(v.need)]},
                         {"at", std::lround(v.needAt)},
                         {"coins", v.coins},
                         {"side", v.sideBlocked}});
    Trace::Write("bot", {{"action", action}, {"lanes", lanes}});
}

void Autopilot::Swipe(Vector2 direction) {
    Note(direction.y > 0 ? "jump" : direction.y < 0 ? "roll" : direction.x > 0 ? "right" : "left");
    const Vector2 centre(_world.input.screenWidth * 0.5f, _world.input.screenHeight * 0.5f);
    _input.Swipe(centre, centre + direction * kSwipeLength, 3);
    _cooldownFrames = 3;
    ++_gestures;
}

void Autopilot::DoubleTap() {
    Note("helmet");
    const Vector2 centre(_world.input.screenWidth * 0.5f, _world.input.screenHeight * 0.5f);
    _input.Tap(centre);
    _input.Tap(centre);
    _cooldownFrames = 6;
    ++_gestures;
}

bool Autopilot::TapFrontButton() {
    // The default button of the screen or popup in front is the topmost one marked so.
    return TapButton(_world.Service<engine::ui::UIEventSystem>().DefaultButton());
}

bool Autopilot::TapButton(engine::ui::UIButton* button) {
    if (!button || !button->interactable || !button->IsShown()) return false;
    engine::ui::UIWidget::Context context;
    context.screenWidth = _world.input.screenWidth;
    context.screenHeight = _world.input.screenHeight;
    const engine::ui::UIWidget::Rect r = button->ScreenRect(context);
    if (Trace::On()) Note(("tap " + button->gameObject().name).c_str());
    _input.Tap({(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f});
    return true;
}

void Autopilot::Look(const Vector3& feet, float speed, float bodyHeight, int laneCount) {
    _lanes.assign(std::size_t(laneCount), LaneView{lookAhead, Need::Nothing, lookAhead, 0, 0, 0, false});
    _seen.clear();
    const engine::Bounds view{Vector3(-200, feet.y - 40, feet.z - 12),
                              Vector3(200, feet.y + 200, feet.z + lookAhead)};
    _world.physics.OverlapAll(view, _seen, true);
    const int keepOnHelmet = _world.physics.NameToLayer("KeepOnHelmet");
    const int defaultLayer = 0;
    // Ramps and platforms (solid ground that rises): an obstacle whose top a ramp in its lane reaches
    // is run over, not into.
    _ramps.clear();
    for (engine::Collider* c : _seen) {
        if (c->isTrigger || c->gameObject().layer != defaultLayer) continue;
        const engine::Bounds& b = c->bounds();
        if (b.max.y > feet.y + 1.5f && b.max.z > feet.z) _ramps.push_back(b);
    }
    auto rampedOver = [&](const engine::Bounds& o) {
        for (const engine::Bounds& r : _ramps)
            if (r.max.x > o.min.x && r.min.x < o.max.x && r.max.z >= o.min.z - 3 && r.min.z < o.min.z &&
                r.max.y >= o.max.y - 3)
                return true;
        return false;
    };
    for (engine::Collider* c : _seen) {
        engine::GameObject& g = c->gameObject();
        if (g.CompareTag("Player") || g.layer == keepOnHelmet) continue;
        if (g.GetComponentInParent<Character>()) continue;
        const engine::Bounds& b = c->bounds();
        for (int lane = 0; lane < laneCount; ++lane) {
            const float x = _laneX[std::size_t(lane)];
            if (b.max.x < x - kLaneHalfWidth || b.min.x > x + kLaneHalfWidth) continue;
            LaneView& view = _lanes[std::size_t(lane)];
            const float ahead = b.min.z - feet.z;
            // Beside the runner right now: a lane change into it would hit the side.
            if (b.min.z < feet.z + speed * 0.3f && b.max.z > feet.z - 4 && !c->isTrigger &&
                g.layer != defaultLayer && b.max.y > feet.y + 1 && b.min.y < feet.y + bodyHeight)
                view.sideBlocked = true;
            if (ahead < -2) continue;
            if (g.GetComponentInParent<IPickup>()) {
                if (std::fabs(b.center().y - feet.y) < 30) {
                    if (g.GetComponentInParent<Coin>())
                        ++view.coins;
                    else
                        ++view.pickups;
                }
                continue;
            }
            if (g.layer == defaultLayer) continue;  // ground, ramps and markers: walked on or through
            const bool water = g.name == "water" || g.CompareTag("FallIntoWater");
            if (!water && (b.max.y <= feet.y + 1.f || b.min.y >= feet.y + bodyHeight))
                continue;  // under or over us
            if (!water && rampedOver(b)) continue;
            Need need;
            if (!water && b.min.y >= feet.y + bodyHeight * kRollClearance)
                need = Need::Roll;
            else if (b.max.y <= feet.y + kJumpClearance && (b.max.z - b.min.z) < speed * 0.55f)
                need = Need::Jump;
            else
                need = Need::Avoid;
            const float d = std::max(0.f, ahead);
            if (need == Need::Avoid) view.clear = std::min(view.clear, d);
            if (d < view.needAt) {
                view.needAt = d;
                view.need = need;
                view.needDepth = b.max.z - b.min.z;
            }
        }
    }
}

void Autopilot::Think() {
    if (_cooldownFrames > 0) --_cooldownFrames;
    Game* game = Game::Instance();
    Character* runner = Character::Instance();
    Track* track = Track::Instance();
    if (!game || !runner || !track) return;
    if (game->IsInTopMenu.Value() && !game->IsInGame.Value()) {
        // The menus: after a short look, tap the button in front (play, collect, OK) where it is drawn.
        ++_menuStayFrames;
        if (_menuStayFrames > 600 && _menuStayFrames % 120 == 0 && !Busy()) {
            // Ten seconds in the menus and still no run: nothing in front leads on (a dialog with
            // no default button, a page whose default button stays put), so back out, as a player
            // would.
            if (Trace::On()) Note("back key");
            _input.TapKey(engine::Key::Escape);
            _cooldownFrames = 10;
            _menuFrames = 0;
        } else if (++_menuFrames > 30 && !Busy() && TapFrontButton()) {
            _cooldownFrames = 10;
            _menuFrames = 0;
        }
        return;
    }
    _menuStayFrames = 0;
    if (game->isDead) {
        // The revive offer: the bot declines it once the cancel button takes (after the first second).
        SaveMePopup* offer = SaveMePopup::Instance();
        if (offer && offer->IsOffering() && offer->getAnimationTimeLeft() < 8.5f && !Busy()) {
            engine::GameObject* cancel = offer->gameObject().FindChild("Cancel");
            if (cancel && TapButton(cancel->GetComponent<engine::ui::UIButton>())) _cooldownFrames = 10;
        }
        return;
    }
    if (!game->IsInGame.Value() || !game->characterState) return;
    if (game->IsInFlypackMode() || game->IsInSpringJumpMode()) return;  // the flight takes care of itself

    const int laneCount = std::max(1, track->numberOfTracks);
    _laneX.resize(std::size_t(laneCount));
    for (int i = 0; i < laneCount; ++i) _laneX[std::size_t(i)] = track->GetPosition(track->GetTrackX(i), 0).x;
    const Vector3 feet = runner->transform().position();
    float bodyHeight = 10;
    if (auto* cc = runner->gameObject().GetComponent<engine::CharacterController>()) {
        const engine::Bounds& b = cc->bounds();
        bodyHeight = std::max(4.f, b.max.y - b.min.y);
    }
    const float speed = std::max(game->currentSpeed, 30.f);
    Look(feet, speed, bodyHeight, laneCount);
    if (Busy()) return;

    // The lane it is heading for counts: a change under way is not asked for again.
    const int lane = std::clamp(runner->trackIndexTarget, 0, laneCount - 1);
    const bool changing = runner->trackMovement != 0;
    const LaneView& here = _lanes[std::size_t(lane)];
    const bool grounded = runner->IsGrounded.Value();

    // 1. What the lane ahead asks for, when it is close. A jump is timed to be at its top over the
    // middle of the obstacle; asked for in the air, it is kept and made on landing.
    const float apexTime = std::sqrt(2 * std::max(runner->jumpHeight, 1.f) / std::max(runner->gravity, 1.f));
    const float latency = speed * 3 / 60.f;
    const float jumpAt = std::max(speed * 0.16f, speed * apexTime - here.needDepth * 0.5f) - latency;
    if (here.need == Need::Jump && here.needAt <= jumpAt && (grounded || runner->verticalSpeed < 0)) {
        Swipe({0, 1});
        return;
    }
    if (here.need == Need::Roll && here.needAt < std::max(12.f, speed * 0.3f) && !runner->isRolling) {
        Swipe({0, -1});
        return;
    }

    // 2. The best lane: the longest clear way, then coins and power-ups, then staying put.
    auto worth = [&](int l) {
        const LaneView& v = _lanes[std::size_t(l)];
        return v.clear * 1.f + std::min(v.coins, 10) * 6.f + v.pickups * 60.f - std::abs(l - lane) * 15.f;
    };
    int best = lane;
    for (int l = 0; l < laneCount; ++l) {
        if (l == lane) continue;
        // Every lane on the way must be free beside us and clear for a while.
        bool reachable = true;
        for (int k = lane + (l > lane ? 1 : -1);; k += (l > lane ? 1 : -1)) {
            const LaneView& v = _lanes[std::size_t(k)];
            if (v.sideBlocked || v.clear < speed * 0.25f) reachable = false;
            if (k == l) break;
        }
        if (reachable && worth(l) > worth(best) + 20) best = l;
    }
    const bool danger = here.clear < speed * 1.2f;
    if (!changing && best != lane &&
        (danger || here.clear < lookAhead * 0.5f || worth(best) > worth(lane) + 60)) {
        Swipe({best > lane ? 1.f : -1.f, 0});
        return;
    }

    // 3. No way out and a crash coming: the helmet takes it, if there is one.
    if (here.clear < speed * 0.3f && here.need == Need::Avoid && grounded) {
        Helmet* helmet = Helmet::Instance();
        if (helmet && !helmet->isActive && !helmet->isInCooldown &&
            PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet) > 0) {
            DoubleTap();
            return;
        }
        // Last resort: a jump may still get over it.
        Swipe({0, 1});
    }
}
