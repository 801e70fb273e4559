/*
 * Shows the coin and key balances and places their pills. Profile events only raise a dirty flag,
 * and the next Update rewrites both labels, so several changes between updates cost one refresh.
 * Init and Offset lay the pills out again, each time from the authored positions and not from
 * where the last layout left them. Awake finds the labels before the first refresh, and the
 * subscriptions it makes last until OnDestroy.
 */
#include "game/ui/CoinboxSizer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "game/profile/PlayerInfo.h"

ENGINE_REGISTER_COMPONENT(CoinboxSizer);

namespace {

// 1234567 -> "1,234,567".
void FormatThousands(long long value, std::string& out) {
    out = std::to_string(value < 0 ? -value : value);
    // Works from the right so that earlier commas do not shift later positions: "1234567" becomes
    // "1234,567" at i = 4, then "1,234,567" at i = 1.
    for (int i = int(out.size()) - 3; i > 0; i -= 3) out.insert(std::size_t(i), ",");
    // The sign goes in last; counted as a digit, it would turn -123 into "-,123".
    if (value < 0) out.insert(out.begin(), '-');
}

// Remembers where the widgets of a pill were authored, so moving it again starts from there.
struct AuthoredPosition : engine::Component {
    ENGINE_COMPONENT(AuthoredPosition, engine::Component)
public:
    AuthoredPosition() {
        _wantsUpdate = false;
        _wantsLateUpdate = false;
    }
    engine::Vector2 position{0};
};

float AuthoredX(const engine::ui::UIWidget& w) {
    const AuthoredPosition* authored = w.gameObject().GetComponent<AuthoredPosition>();
    // A widget that was never moved has no record yet, so its present position is the authored
    // one.
    return authored ? authored->position.x : w.position.x;
}

void MoveWidgets(engine::GameObject& root, engine::Vector2 delta) {
    for (engine::ui::UIWidget* w : root.GetComponentsInChildren<engine::ui::UIWidget>(true)) {
        AuthoredPosition* authored = w->gameObject().GetComponent<AuthoredPosition>();
        // Only the first move records the position. Two calls with a delta of 10 therefore leave
        // the widget 10 away, not 20.
        if (!authored) {
            authored = &w->gameObject().AddComponent<AuthoredPosition>();
            authored->position = w->position;
        }
        w->position = authored->position + delta;
    }
}

}  // namespace

engine::GameObject* CoinboxSizer::Part(const char* name) const {
    engine::Transform* t = transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

void CoinboxSizer::Awake() {
    if (engine::GameObject* coins = Part("Coins"))
        _coinsLabel = coins->GetComponentInChildren<engine::ui::UILabel>(true);
    if (engine::GameObject* keys = Part("Keys"))
        _keysLabel = keys->GetComponentInChildren<engine::ui::UILabel>(true);
    PlayerInfo& profile = PlayerInfo::Instance();
    // The handlers capture this, so they must be removed before the component goes; Unsubscribe
    // does that.
    _coinsHandle = profile.onCoinsChanged.Add([this] { _dirty = true; });
    _keysHandle = profile.onKeysChanged.Add([this] { _dirty = true; });
    Layout();
    Refresh();
}

void CoinboxSizer::Init(bool fundsEnabled, bool coinsEnabled, bool keysEnabled) {
    _fundsEnabled = fundsEnabled;
    _coinsEnabled = coinsEnabled;
    _keysEnabled = keysEnabled;
    Layout();
    Refresh();
}

void CoinboxSizer::Offset(engine::Vector2 delta) {
    _offset = delta;
    Layout();
}

void CoinboxSizer::Layout() {
    engine::GameObject* coins = Part("Coins");
    engine::GameObject* keys = Part("Keys");
    if (coins) coins->SetActive(_fundsEnabled && _coinsEnabled);
    if (keys) keys->SetActive(_fundsEnabled && _keysEnabled);
    if (keys) MoveWidgets(*keys, _offset);
    if (!coins) return;
    // The coins pill is authored left of the keys pill; without keys it takes the keys' place.
    engine::Vector2 shift{0};
    if (keys && !_keysEnabled) {
        const engine::ui::UIWidget* keyFrame = keys->GetComponent<engine::ui::UIWidget>();
        const engine::ui::UIWidget* coinFrame = coins->GetComponent<engine::ui::UIWidget>();
        // Authored positions are needed because the keys were just moved by _offset, which would
        // otherwise count twice. With keys authored at x = 300, coins at 100 and an offset of 10,
        // the shift is 200 and the coins land at 310.
        if (keyFrame && coinFrame) shift.x = AuthoredX(*keyFrame) - AuthoredX(*coinFrame);
    }
    MoveWidgets(*coins, _offset + shift);
}

void CoinboxSizer::Refresh() {
    _dirty = false;
    const PlayerInfo& profile = PlayerInfo::Instance();
    FormatThousands(profile.amountOfCoins(), _coinsText);
    FormatThousands(profile.amountOfKeys(), _keysText);
    if (engine::ui::UILabel* l = _coinsLabel.get()) l->text = _coinsText;
    if (engine::ui::UILabel* l = _keysLabel.get()) l->text = _keysText;
}

void CoinboxSizer::OnEnable() { Refresh(); }

void CoinboxSizer::Update() {
    if (_dirty) Refresh();
}

void CoinboxSizer::Unsubscribe() {
    // Looked up as optional, because the profile service may be gone before this component when
    // the world is torn down.
    if (PlayerInfo* profile = world().ServiceIfExists<PlayerInfo>()) {
        profile->onCoinsChanged.Remove(_coinsHandle);
        profile->onKeysChanged.Remove(_keysHandle);
    }
    _coinsHandle = _keysHandle = 0;
}

void CoinboxSizer::OnDestroy() { Unsubscribe(); }
