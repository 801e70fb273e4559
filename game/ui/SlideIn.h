#pragma once
// One pending slide-in notice: its kind and what it shows (a text or a number). Immutable once made.
#include <cstdint>
#include <string>
#include <string_view>

enum class SlideInType : std::int32_t {
    TopRunTip = 0,
    Task = 1,
    TaskSet = 2,
    Letters = 3,
    LettersCompleteChest = 4,
    LettersCompleteCoins = 5,
    Unlock = 6,
    ErrorMessage = 7,
    ItemHunt = 8,
    OfferWall = 9,
    Brag = 10,
    BundlesPack = 11,
};

std::string_view ToString(SlideInType type);

class SlideIn {
public:
    explicit SlideIn(SlideInType type) : _type(type) {}
    SlideIn(SlideInType type, int payload) : _payloadInt(payload), _type(type) {}
    SlideIn(SlideInType type, std::string payload) : _payload(std::move(payload)), _type(type) {}

    SlideInType type() const { return _type; }
    const std::string& payload() const { return _payload; }
    int payloadInt() const { return _payloadInt; }

private:
    std::string _payload;
    int _payloadInt = 0;
    SlideInType _type;
};
