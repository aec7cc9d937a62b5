// The button icons, drawn as paths in a 12 x 12 box so they read the same at every size.
#pragma once

#include "tools/Canvas.h"

#include <cstdint>

enum class Icon {
    Folder,         // File menu
    NewGame,        // New, New Game
    Restart,        // Restart and Play share one cell: a circular arrow round a play triangle
    Solution,       // an eye: show the solution
    Variants,       // a die: Blackout and Scramble
    Check,          // a tick
    Load,           // an open folder with an arrow out
    Save,           // a disk
    Clear,          // an eraser
    BoxHint,        // bulb and a 3 x 3 box
    NumberHint,     // bulb and a digit
    CellHint,       // bulb and one cell
    TechniqueHints, // bulb and a list
    PencilHint,     // bulb and a pencil
    SolveStep,      // step forward
    LeaveSolution,  // door with an arrow out
    Power,          // shut down
    Minimise,
    Options, // a gear
    About,   // an "i" in a circle
    Pause,
    History,   // a clock with a turning arrow
    SolveCell, // a wand over a cell
    Steps,     // a list of steps with a pointer
    ColourPad, // a palette
    Sketch,    // a pen stroke
    Close,     // an X
    Pencil,    // pencil marks mode
};

// Draws the icon into the square of side size centred at (cx, cy), in colour.
void DrawIcon(Canvas& canvas, Icon icon, double cx, double cy, double size, std::uint32_t colour);
