#pragma once
// Today's daily landing award, handed out once a day. A coins or keys award goes through the
// free-reward popup and counts as collected when the player takes it, so an award lost to a closed
// app is offered again; a mystery box award queues its box for the celebration at once. Taking it
// extends the streak, records today and tells the missions; the profile is saved with the reward.
#include <functional>

class DailyLandingAward;

class DailyLandingPayout {
public:
    // The award the streak has reached (the last one for a streak past the table), or nullptr.
    static const DailyLandingAward* TodaysAward();
    // Offers today's award unless it was collected; `done` runs once it is. False when nothing is offered.
    static bool ReceiveDailyLandingPayout(std::function<void()> done);
    // Records today's award as collected.
    static void RecordPayout();
};
