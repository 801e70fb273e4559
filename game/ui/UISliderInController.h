#pragma once
// The slide-in notices and the message line of the whole scene. Notices (a mission done, a set done
// with its new multiplier, the daily word's reward, an unlock, an error, ...) wait in one first-in
// first-out list and are shown one at a time on the panel of their kind, which slides down from the
// top edge, stays, slides back and then asks for the next one. The panels run on real time, so
// notices also move while the run is frozen behind the pause screen. The tutorial's message line
// keeps its own queue beside the notices.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioClipInfo.h"
#include "game/ui/SlideIn.h"

class UIMessageHelper;
class UISlideIn;
class UISlideInTaskHelper;
class UISlideInTaskSetHelper;
class UISlideInUnlock;
class UISlideInErrorMessage;
class UISlideInOfferPayoutHelper;
class UISlideInBrag;
class UISlideInBundlesPack;
class UISlideInTopRunTip;

class UISliderInController : public engine::Component {
    ENGINE_COMPONENT(UISliderInController, engine::Component)
public:
    // The scene's controller, or nullptr.
    static UISliderInController* Instance();
    // The room a notice text gets where it waits and where it is shown: mission, unlock and tip
    // texts are short lines, so showing one needs no heap.
    static constexpr std::size_t kNoticeTextRoom = 96;

    engine::Ref<UIMessageHelper> messageHelper;
    engine::Ref<UISlideInTaskHelper> taskHelperSlide;
    engine::Ref<UISlideInTaskSetHelper> taskSetHelperSlide;
    engine::Ref<UISlideInUnlock> unlockSlide;
    engine::Ref<UISlideInErrorMessage> errorMessageSlide;
    engine::Ref<UISlideInOfferPayoutHelper> offerPayoutHelperSlide;
    engine::Ref<UISlideInBrag> bragSlide;
    engine::Ref<UISlideInBundlesPack> bundlesPackSlide;
    engine::Ref<UISlideInTopRunTip> topRunTipSlide;
    AudioClipInfo slideInSound{"slidein"};
    AudioClipInfo slideInFanfare{"slidein_fanfare"};

    // --- notices
    // Appends a notice; shown at once when no panel is on screen.
    void QueueSlideIn(const SlideIn& slideIn);
    // The same for a notice with a text, without making a SlideIn of it first.
    void QueueSlideIn(SlideInType type, std::string_view payload);
    // The panel on screen has gone: the next notice follows.
    void ReadyForNextSlide();
    // How many set notices are still waiting.
    int NumberOfTaskSetSlideIns();
    bool slideInActive() const { return _slideInActive; }
    // How many notices are waiting.
    std::size_t slideInsWaiting() const { return _waitingCount; }

    // --- the message line
    void QueueMessage(const std::string& message);
    // The message line is free again.
    void ReadyForNextMessage();
    bool messageIsShowing() const { return _messageIsShowing; }
    const std::deque<std::string>& queueMessage() const { return _queueMessage; }

    // A symbol was collected; true when it completed the character's symbols: one more owned
    // character is counted in the lifetime statistics and OnCharacterCollected is raised.
    bool OnSymbolPickUp(int characterType);
    engine::Event<int> OnCharacterCollected;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowNextSlideIn();
    void ShowNextMessage();
    // The panel of a kind, or nullptr (with one warning naming the kind) when the scene lacks it.
    UISlideIn* Panel(UISlideIn* panel, SlideInType type);
    void Play(const AudioClipInfo& sound);
    engine::Sequence PreloadPanels();
    std::vector<UISlideIn*> Panels() const;

    // A waiting notice. The waiting list is a ring of these slots: a notice that leaves gives its
    // slot back with the room of its text, so notices come and go without the heap.
    struct Waiting {
        SlideInType type = SlideInType::Task;
        std::string payload;
    };
    // The slot a new notice goes in, at the back (the ring grows when it is full).
    Waiting& PushWaiting();
    // Makes the ring larger, keeping the waiting notices in their order; each new slot's text gets
    // its room.
    void GrowWaiting();

    std::deque<std::string> _queueMessage;
    std::vector<Waiting> _waiting;
    std::size_t _waitingFirst = 0, _waitingCount = 0;
    std::string _shownPayload;  // the text of the notice last taken off the list
    bool _slideInActive = false;
    bool _messageIsShowing = false;
    bool hasPreloadAllSlide = false;
    std::string _names[9];
    unsigned _warnedMissing = 0;  // one bit per notice kind
    engine::EventHandle _onTaskComplete = 0, _onTaskSetComplete = 0, _onSymbol = 0;
};
