#pragma once
// A debug aid, off in normal play: power-ups asked for on the command line (--grant KIND) start as soon
// as the next run is on its feet, without a pickup. Kinds: jetpack, headstart, pogo, magnet, multiplier,
// supershoes, helmet. A service of the world; the attachment collection fires it from its per-frame step.
#include <string>
#include <vector>

class CharacterAttachmentGrant {
public:
    static CharacterAttachmentGrant& Instance();

    // Queues a kind for the next run; false (and a log line) for an unknown kind.
    static bool Request(const std::string& kind);
    static const std::vector<std::string>& Kinds();

    // Starts the queued power-ups once the running state is active in a run; each fires once.
    void FireIfDue();
    const std::vector<std::string>& Pending() const { return pending; }

private:
    void Fire(const std::string& kind);
    std::vector<std::string> pending;
};
