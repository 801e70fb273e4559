/*
 * Queues notices and shows them one at a time, each on the panel for its kind. QueueSlideIn stores
 * a notice in a ring buffer and, if no panel is out, ShowNextSlideIn fills and starts one; that
 * panel calls ReadyForNextSlide when it has hidden, which pulls the next. A separate queue feeds
 * the message line in the same way. Start subscribes to task and symbol events that produce
 * notices, and OnDestroy removes those subscriptions.
 */
#include "game/ui/UISliderInController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/audio/SoundManager.h"
#include "game/data/Characters.h"
#include "game/data/TasksManager.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/Stat.h"
#include "game/profile/Statistics.h"
#include "game/text/Strings.h"
#include "game/ui/UIMessageHelper.h"
#include "game/ui/UISlideInBrag.h"
#include "game/ui/UISlideInBundlesPack.h"
#include "game/ui/UISlideInErrorMessage.h"
#include "game/ui/UISlideInOfferPayoutHelper.h"
#include "game/ui/UISlideInTaskHelper.h"
#include "game/ui/UISlideInTaskSetHelper.h"
#include "game/ui/UISlideInTopRunTip.h"
#include "game/ui/UISlideInUnlock.h"

ENGINE_REGISTER_COMPONENT(UISliderInController);

namespace {
// The authored names of the message line and the panels, in the order of _names.
constexpr const char* kFields[9] = {"messageHelper", "taskHelperSlide",   "taskSetHelperSlide",
                                    "unlockSlide",   "errorMessageSlide", "offerPayoutHelperSlide",
                                    "bragSlide",     "bundlesPackSlide",  "topRunTipSlide"};

// Looks for an object that has both the name and the component, so a namesake without a T does not
// end the search. An empty name means the kind is deliberately unset and gives no warning.
template <typename T>
T* FindIn(engine::GameObject& root, const std::string& name, const char* field) {
    if (name.empty()) return nullptr;
    T* found = nullptr;
    root.VisitSubtree(true, [&](engine::GameObject& g) {
        if (g.name == name) found = g.GetComponent<T>();
        return found == nullptr;
    });
    if (!found)
        engine::Log::Warning("UISliderInController: no \"" + name + "\" for " + field +
                             "; those notices are skipped");
    return found;
}

// A panel without this label still slides in, just without the text.
void SetText(engine::ui::UILabel* label, const std::string& text) {
    if (label) label->text = text;
}

// The waiting list's first slots: more than a few notices seldom wait at once.
constexpr std::size_t kWaitingSlots = 8;
}  // namespace

UISliderInController* UISliderInController::Instance() {
    return engine::SceneInstance<UISliderInController>();
}

void UISliderInController::Load(const nlohmann::json& data) {
    // The index ties kFields, _names and the lookups in Awake together, so a new entry must take
    // the same position in all three.
    for (int i = 0; i < 9; ++i) engine::JsonRead(data, kFields[i], _names[i]);
    engine::JsonRead(data, "slideInSound", slideInSound);
    engine::JsonRead(data, "slideInFanfare", slideInFanfare);
}

void UISliderInController::Awake() {
    engine::GameObject& self = gameObject();
    messageHelper = FindIn<UIMessageHelper>(self, _names[0], kFields[0]);
    taskHelperSlide = FindIn<UISlideInTaskHelper>(self, _names[1], kFields[1]);
    taskSetHelperSlide = FindIn<UISlideInTaskSetHelper>(self, _names[2], kFields[2]);
    unlockSlide = FindIn<UISlideInUnlock>(self, _names[3], kFields[3]);
    errorMessageSlide = FindIn<UISlideInErrorMessage>(self, _names[4], kFields[4]);
    offerPayoutHelperSlide = FindIn<UISlideInOfferPayoutHelper>(self, _names[5], kFields[5]);
    bragSlide = FindIn<UISlideInBrag>(self, _names[6], kFields[6]);
    bundlesPackSlide = FindIn<UISlideInBundlesPack>(self, _names[7], kFields[7]);
    topRunTipSlide = FindIn<UISlideInTopRunTip>(self, _names[8], kFields[8]);
    // A notice queued before Awake has already grown the list, and it must not be disturbed here.
    if (_waiting.empty()) {
        GrowWaiting();
        _shownPayload.reserve(kNoticeTextRoom);
    }
}

// Leaves out panels that were not found, so callers need no null check.
std::vector<UISlideIn*> UISliderInController::Panels() const {
    std::vector<UISlideIn*> panels;
    for (UISlideIn* p : std::initializer_list<UISlideIn*>{
             taskHelperSlide.get(), taskSetHelperSlide.get(), unlockSlide.get(), errorMessageSlide.get(),
             offerPayoutHelperSlide.get(), bragSlide.get(), bundlesPackSlide.get(), topRunTipSlide.get()})
        if (p) panels.push_back(p);
    return panels;
}

void UISliderInController::Start() {
    TasksManager& tasks = TasksManager::Instance();
    // The callbacks capture this, so their handles are kept for OnDestroy to remove.
    _onTaskComplete = tasks.onTaskComplete.Add(
        [this](const std::string& message) { QueueSlideIn(SlideInType::Task, message); });
    _onTaskSetComplete = tasks.onTaskSetComplete.Add([this] {
        // Reported before the set's own notice is queued, so a task notice raised by this call
        // goes ahead of it.
        TasksManager::Instance().PlayerDidThis(TaskTarget::ReachTaskSet, 1);
        QueueSlideIn(SlideIn(SlideInType::TaskSet));
    });
    _onSymbol = PlayerInfo::Instance().OnSymbolCollected.Add([this](int c) { OnSymbolPickUp(c); });
    if (!hasPreloadAllSlide) {
        hasPreloadAllSlide = true;
        StartSequence(PreloadPanels());
    }
}

void UISliderInController::OnDestroy() {
    engine::World* w = engine::World::CurrentOrNull();
    // Without a world or a service there is nothing left to unsubscribe from. Where one exists, a
    // callback left behind would call into a destroyed controller.
    if (!w) return;
    if (TasksManager* tasks = w->ServiceIfExists<TasksManager>()) {
        tasks->onTaskComplete.Remove(_onTaskComplete);
        tasks->onTaskSetComplete.Remove(_onTaskSetComplete);
    }
    if (PlayerInfo* profile = w->ServiceIfExists<PlayerInfo>()) profile->OnSymbolCollected.Remove(_onSymbol);
}

// Every panel is woken once, for two frames, so the first notice of a kind does not pay for it.
engine::Sequence UISliderInController::PreloadPanels() {
    // Held as references, not raw pointers, because a panel may be destroyed during the two frames
    // of waiting.
    std::vector<engine::Ref<UISlideIn>> panels;
    for (UISlideIn* p : Panels())
        if (!p->gameObject().activeSelf()) {
            // Only panels that were inactive are woken and remembered, so one already in use is
            // not hidden below. Activate, unlike a plain SetActive, keeps Startup from hiding the
            // panel again at once.
            p->Activate();
            panels.emplace_back(p);
        }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // A notice may have started on a panel in the meantime; sliding() tells, and hiding that panel
    // would stop its run.
    for (auto& p : panels)
        if (UISlideIn* panel = p.get(); panel && !panel->sliding()) panel->gameObject().SetActive(false);
}

bool UISliderInController::OnSymbolPickUp(int characterType) {
    const Characters::Model* row = Characters::Instance().Find(Characters::CharacterType(characterType));
    PlayerInfo& profile = PlayerInfo::Instance();
    // Equality makes this succeed at the pick-up that reaches the price: at a price of 50, a count
    // of 49 or 51 returns false and 50 counts the character as owned. An unknown character also
    // returns false.
    if (!row || profile.GetCollectedSymbols(characterType) != row->Price) return false;
    profile.stats().Increment(Stat::OwnCharacters);
    OnCharacterCollected.Invoke(characterType);
    return true;
}

// --- notices

void UISliderInController::GrowWaiting() {
    // Doubles the ring, from 0 to 8 to 16, and unrolls it so the oldest notice lands in slot 0.
    // With 8 full slots and the first at 6, slots 6, 7, 0 to 5 become 0 to 7. On an empty ring the
    // loop does not run, so there is no modulo by zero.
    std::vector<Waiting> grown(std::max(kWaitingSlots, _waiting.size() * 2));
    for (std::size_t i = 0; i < _waitingCount; ++i)
        grown[i] = std::move(_waiting[(_waitingFirst + i) % _waiting.size()]);
    // Only the new slots need room; the moved strings bring theirs along.
    for (std::size_t i = _waitingCount; i < grown.size(); ++i) grown[i].payload.reserve(kNoticeTextRoom);
    _waiting = std::move(grown);
    _waitingFirst = 0;
}

// Claims the slot behind the last notice: with 8 slots, the first at 6 and 3 waiting, that is (6 +
// 3) % 8 = 1. The slot still holds an old type and text, so the caller must overwrite both, and
// the reference lasts only until the ring next grows.
UISliderInController::Waiting& UISliderInController::PushWaiting() {
    if (_waitingCount == _waiting.size()) GrowWaiting();
    Waiting& slot = _waiting[(_waitingFirst + _waitingCount) % _waiting.size()];
    ++_waitingCount;
    return slot;
}

void UISliderInController::QueueSlideIn(const SlideIn& slideIn) {
    QueueSlideIn(slideIn.type(), slideIn.payload());
}

void UISliderInController::QueueSlideIn(SlideInType type, std::string_view payload) {
    Waiting& slot = PushWaiting();
    slot.type = type;
    // Copies the characters into the slot's existing string, so the caller's text need not outlive
    // the call and the reserved room is reused.
    slot.payload.assign(payload);
    // The slot must be filled by now, since this call may take the notice straight out again.
    if (!_slideInActive) ShowNextSlideIn();
}

// The panel calls this after hiding itself. If nothing is waiting the flag stays down, and the
// next QueueSlideIn shows its notice at once.
void UISliderInController::ReadyForNextSlide() {
    _slideInActive = false;
    ShowNextSlideIn();
}

// Counts waiting notices only, since the one on screen has left the ring. Each comparison adds 0
// or 1, so TaskSet, Task, TaskSet gives 2.
int UISliderInController::NumberOfTaskSetSlideIns() {
    int n = 0;
    for (std::size_t i = 0; i < _waitingCount; ++i)
        n += _waiting[(_waitingFirst + i) % _waiting.size()].type == SlideInType::TaskSet;
    return n;
}

// Passes a present panel through and warns once per kind for a missing one. Each kind owns one bit
// of _warnedMissing, so a type with value 3 uses 1 << 3 = 8; type values must stay below the width
// of unsigned.
UISlideIn* UISliderInController::Panel(UISlideIn* panel, SlideInType type) {
    if (panel) return panel;
    const unsigned bit = 1u << unsigned(type);
    if (!(_warnedMissing & bit))
        engine::Log::Warning("UISliderInController: no panel for " + std::string(ToString(type)) +
                             " notices; skipped");
    _warnedMissing |= bit;
    return nullptr;
}

void UISliderInController::Play(const AudioClipInfo& sound) {
    // Without a sound manager the notice is shown silently.
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudioClip(sound);
}

void UISliderInController::ShowNextSlideIn() {
    // A notice that cannot be shown (no panel for its kind) is dropped, and the next one tried, so
    // the list never waits on a panel that will not come back.
    while (_waitingCount > 0) {
        // The notice leaves its slot: its text trades places with the last one shown, so both keep
        // their room.
        Waiting& front = _waiting[_waitingFirst];
        // Copied out because the slot is given up below and may be refilled by a later notice.
        const SlideInType type = front.type;
        _shownPayload.swap(front.payload);
        _waitingFirst = (_waitingFirst + 1) % _waiting.size();
        // The notice is removed before its panel is set up, which keeps it out of
        // NumberOfTaskSetSlideIns when the multiplier is worked out.
        --_waitingCount;
        const std::string& payload = _shownPayload;
        PlayerInfo& profile = PlayerInfo::Instance();
        bool shown = false;
        switch (type) {
            case SlideInType::TopRunTip:
                // The cast relies on Panel returning the very pointer it was given, or null, so
                // the panel passed in must match the type cast to.
                if (auto* p = static_cast<UISlideInTopRunTip*>(Panel(topRunTipSlide.get(), type))) {
                    Play(slideInSound);
                    // Activation comes before the text in every case here: the first one runs
                    // Awake, which finds the label, and text set earlier would be dropped.
                    p->Activate();
                    SetText(p->_tipLabel.get(), payload);
                    p->SlideIn(nullptr);
                    shown = true;
                }
                break;
            case SlideInType::Task:
                if (auto* p = static_cast<UISlideInTaskHelper*>(Panel(taskHelperSlide.get(), type))) {
                    Play(slideInFanfare);
                    p->Activate();
                    SetText(p->line1.get(), payload);
                    p->SlideIn(nullptr);
                    shown = true;
                }
                break;
            case SlideInType::TaskSet:
            case SlideInType::LettersCompleteChest:
            case SlideInType::LettersCompleteCoins:
                if (auto* p = static_cast<UISlideInTaskSetHelper*>(Panel(taskSetHelperSlide.get(), type))) {
                    Play(slideInFanfare);
                    // These three ignore the payload, and their Setup methods do the activating
                    // and sliding. The multiplier is read now, not when the notice was queued, so
                    // the panel counts back for sets still waiting.
                    if (type == SlideInType::TaskSet)
                        p->SetupSlideInTaskSet(profile.rawMultiplier());
                    else if (type == SlideInType::LettersCompleteChest)
                        p->SetupDailyChallengeChest();
                    else
                        p->SetupDailyChallengeAmount();
                    shown = true;
                }
                break;
            case SlideInType::Unlock:
                if (auto* p = static_cast<UISlideInUnlock*>(Panel(unlockSlide.get(), type))) {
                    Play(slideInFanfare);
                    p->Activate();
                    SetText(p->UnlockName.get(), payload);
                    p->SlideIn(nullptr);
                    shown = true;
                }
                break;
            case SlideInType::ErrorMessage:
                if (auto* p = static_cast<UISlideInErrorMessage*>(Panel(errorMessageSlide.get(), type))) {
                    Play(slideInSound);
                    p->Activate();
                    SetText(p->messageLabel.get(), payload);
                    p->SlideIn(nullptr);
                    shown = true;
                }
                break;
            case SlideInType::OfferWall:
                if (auto* p =
                        static_cast<UISlideInOfferPayoutHelper*>(Panel(offerPayoutHelperSlide.get(), type))) {
                    Play(slideInFanfare);
                    p->Activate();
                    SetText(p->_price.get(), payload);
                    p->SlideIn(nullptr);
                    shown = true;
                }
                break;
            case SlideInType::Brag:
                if (auto* p = static_cast<UISlideInBrag*>(Panel(bragSlide.get(), type))) {
                    Play(slideInFanfare);
                    p->Activate();
                    // Both lines are fixed strings looked up by key; the payload is not used.
                    Strings& strings = Strings::Instance();
                    SetText(p->firstLine.get(), strings.Get(LanguageKey::SLIDE_IN_BRAG_FIRST_LINE));
                    SetText(p->secondLine.get(), strings.Get(LanguageKey::SLIDE_IN_BRAG_SECOND_LINE));
                    p->SlideIn(nullptr);
                    shown = true;
                }
                break;
            case SlideInType::BundlesPack:
                if (auto* p = static_cast<UISlideInBundlesPack*>(Panel(bundlesPackSlide.get(), type))) {
                    Play(slideInFanfare);
                    p->Activate();
                    // Accepts exactly "pack1" to "pack5". For "pack3" n is 2, giving the key two
                    // after BUNDLES_PACK_1 and the icon "icon_pack3", so the five keys must stay
                    // consecutive and in order. For other text the panel slides in with its label
                    // and icon unchanged.
                    if (payload.size() == 5 && payload.rfind("pack", 0) == 0 && payload[4] >= '1' &&
                        payload[4] <= '5') {
                        const int n = payload[4] - '1';
                        SetText(p->_packNameLabel.get(),
                                Strings::Instance().Get(LanguageKey(int(LanguageKey::BUNDLES_PACK_1) + n)));
                        if (engine::ui::UISprite* icon = p->_iconPack.get())
                            icon->spriteName = "icon_pack" + std::to_string(n + 1);
                    }
                    p->SlideIn(nullptr);
                    shown = true;
                }
                break;
            // These kinds have no panel: the call is made only for its one-time warning, shown
            // stays false and the loop moves on.
            case SlideInType::Letters:
            case SlideInType::ItemHunt: Panel(nullptr, type); break;
        }
        if (shown) {
            // From here until ReadyForNextSlide, new notices are only stored.
            _slideInActive = true;
            return;
        }
    }
}

// --- the message line

void UISliderInController::QueueMessage(const std::string& message) {
    _queueMessage.push_back(message);
    if (!_messageIsShowing) ShowNextMessage();
    if (!_slideInActive) ShowNextSlideIn();
}

void UISliderInController::ShowNextMessage() {
    if (_queueMessage.empty()) return;
    UIMessageHelper* helper = messageHelper.get();
    // The queue is emptied so that it cannot grow without a line to show it. The showing flag
    // stays down, so the next message comes through here and is reported too.
    if (!helper) {
        engine::Log::Warning("UISliderInController: no message line; " +
                             std::to_string(_queueMessage.size()) + " message(s) skipped, the first \"" +
                             _queueMessage.front() + "\"");
        _queueMessage.clear();
        return;
    }
    // The text is moved out before pop_front destroys the element that held it.
    const std::string message = std::move(_queueMessage.front());
    _queueMessage.pop_front();
    helper->ShowMessage(message, false);
    _messageIsShowing = true;
}

// Has to be called when the line is free again, because until then QueueMessage only stores. With
// an empty queue the flag stays down and the next message shows at once.
void UISliderInController::ReadyForNextMessage() {
    _messageIsShowing = false;
    ShowNextMessage();
}
