// GeneratorListener: where finished generations are handed over, always on the thread that
// drains the generator job (the UI thread), never on the worker. The game board listens: it
// takes ordinary boards itself, passes quiet ones to the daily batch, and restores the frame
// rate it lowered when it started the generation.
#pragma once

class GeneratorTask;

class GeneratorListener {
public:
    virtual ~GeneratorListener() = default;

    // A board that fits its request. A quiet task belongs to the daily batch.
    virtual void AcceptGenerated(const GeneratorTask& task) = 0;
    // A request that found no board within the run limit; nothing is handed over, but the
    // game may want to restore what it changed when the generation started.
    virtual void GenerationFailed(const GeneratorTask& task) { static_cast<void>(task); }
};
