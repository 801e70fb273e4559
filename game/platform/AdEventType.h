#pragma once
// Kinds of advertisement events the bridge relays; the numbers are the ones the packages report.
enum class AdEventType {
    FullAdLoadCompleted = 1,
    FullAdLoadFailed = 2,
    RewardAdLoadFailed = 3,
    RewardAdLoadCompleted = 4,
    RewardAdShowStart = 5,
    RewardAdShowFinished = 6,
    RewardAdShowFailed = 7,
    RewardAdClosed = 8,
    FullAdClosed = 9,
    FullAdShown = 10,
    FullAdClicked = 11,
    BannerAdClicked = 12,
    CrossAdClicked = 13,
    AdLoadCompleted = 14,
    AdLoadFailed = 15,
    AdShown = 16,
    AdClosed = 17,
};
