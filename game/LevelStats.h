// LevelStats: the player's results at one level: a running average of the solving time over the
// most recent games, the best and worst time, the number of games timed and the best Scramble
// score. Times are game-clock milliseconds.
//
// The average weighs each new time t against the previous average as (t + (n - 1) * average) / n,
// n counting the timed games up to the cap (5): from the fifth game on each time counts one fifth.
// Invariant: the cap is at least 1 and the count lies in 0..cap, so the average never divides
// by zero; a stored record that breaks it is refused.
#pragma once

#include <cstdint>

#include "foundation/MemoryArchive.h"

class LevelStats {
public:
    static constexpr uint16_t kVersion = 3;
    static constexpr int16_t kCap = 5;

    LevelStats() = default;
    virtual ~LevelStats() = default;

    // Records a solved game's time.
    virtual void AddTime(uint32_t time);
    // AddTime only when the time is below the best; a record without a best takes nothing.
    virtual void AddTimeIfFaster(uint32_t time);
    // The three times are 0 while no game is counted.
    virtual uint32_t Average() const;
    virtual int32_t GamesPlayed() const { return m_games; }
    virtual uint32_t Best() const;
    virtual uint32_t Worst() const;
    virtual int32_t BestScore() const { return m_bestScore; }
    // True when the score beat the best, which it then replaces.
    virtual bool SubmitScore(int32_t score);
    virtual void Reset();
    // Writes version 3, or reads versions 1 to 3 (1 lacks the best score and the games, 2 the
    // games: both read as 0). A record of another version, cut short, or with a cap below 1, a
    // count outside 0..cap or a negative number of games is refused: false, and nothing changes.
    virtual bool Serialize(MemoryArchive& archive);

    bool operator==(const LevelStats&) const = default;

    uint32_t m_average = 0;
    int16_t m_counted = 0;
    int16_t m_cap = kCap;
    uint32_t m_best = 0;
    uint32_t m_worst = 0;
    int32_t m_bestScore = 0;
    int32_t m_games = 0;

private:
    void Save(MemoryArchive& archive) const;
    bool IsConsistent() const;
};
