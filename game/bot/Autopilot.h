#pragma once
// A fair autopilot: it plays through the same gestures a player makes (swipes and taps fed to the
// headless back end's input script) and decides from what a player sees — the objects standing on the
// track ahead of the runner (their place, size, tag and kind) and the runner itself. It never reads
// random state, the track's plans or anything behind the screen.
//
// Each frame it measures, per lane, how far the way is clear and what the first obstacle asks for
// (a jump, a roll, or another lane), then picks a lane and times its move. It is deliberately plain:
// good enough that runs last minutes, simple enough to reason about when a run ends badly.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
class Headless;
class World;
namespace ui {
class UIButton;
}
}  // namespace engine

class Autopilot {
public:
    // Its lists get their room here, so looking at the track in play needs no heap.
    Autopilot(engine::World& world, engine::Headless& input);

    // Looks at the scene and scripts this frame's gesture, if any. Call before each frame.
    void Think();
    // Forgets what it knew of the last run (a new run starts).
    void Reset();

    // What the bot concluded about a lane on its last look (for tests and the trace).
    enum class Need { Nothing, Jump, Roll, Avoid };
    struct LaneView {
        float clear = 0;            // distance ahead free of anything that must be avoided
        Need need = Need::Nothing;  // what the nearest obstacle asks for
        float needAt = 0;           // distance to that obstacle
        float needDepth = 0;        // and its length along the track
        int coins = 0;              // coins seen ahead in the lane
        int pickups = 0;            // power-ups seen ahead
        bool sideBlocked = false;   // something beside the runner: no move into this lane now
    };
    const std::vector<LaneView>& lanes() const { return _lanes; }
    int gestures() const { return _gestures; }

    float lookAhead = 420;  // world units the bot looks ahead (about what the camera shows)

private:
    void Look(const engine::Vector3& feet, float speed, float bodyHeight, int lanes);
    // Taps the default button of the screen or popup in front; false when there is none to tap.
    bool TapFrontButton();
    // Taps the centre of a shown, interactable button; false for none.
    bool TapButton(engine::ui::UIButton* button);
    void Swipe(engine::Vector2 direction);
    void Note(const char* action);
    void DoubleTap();
    bool Busy() const;

    engine::World& _world;
    engine::Headless& _input;
    std::vector<LaneView> _lanes;
    std::vector<engine::Collider*> _seen;
    std::vector<float> _laneX;
    std::vector<engine::Bounds> _ramps;
    int _cooldownFrames = 0;
    int _gestures = 0;
    int _menuFrames = 0;
    int _menuStayFrames = 0;  // frames spent in the menus since the last run
};
