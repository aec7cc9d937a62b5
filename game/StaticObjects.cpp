// StaticObjects: the table of the globals in their building order, and the trace.
//
// The trace marks a global's destruction with a function registered with std::atexit right after
// the global is built: the runtime runs exit functions and static destructors in one reverse
// order, so each mark runs immediately before its global's destructor.
#include "game/StaticObjects.h"

#include "engine/HintList.h"
#include "engine/LogicSolver.h"
#include "engine/SolverContext.h"
#include "foundation/EventArgs.h"
#include "foundation/FileSearch.h"
#include "foundation/GameClock.h"
#include "foundation/HandlerRegistry.h"
#include "foundation/LayerManager.h"
#include "foundation/Object.h"
#include "foundation/RandomSource.h"
#include "foundation/SignalRegistry.h"
#include "foundation/StateMachine.h"
#include "framework/CVxDirtyList.h"
#include "framework/CVxFrame.h"
#include "game/GameBoard.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "media/GameResourceSet.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/ResourceRef.h"
#include "media/ResourceSlot.h"
#include "media/SoundManager.h"
#include "media/StylusState.h"
#include "platform/HeadlessRun.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Used by nothing: the plain object and the receiver of the game's play-effect operations,
// which are free functions here.
void BuildPlainObjects() {
    static Object plain;
    static Object soundEffects;
}

void BuildSpareResources() {
    static ResourceSlot slots[5];
    static ResourceRef references[5];
}

void BuildFrameLists() {
    CVxFrame::AnimatedList();
    CVxFrame::RepaintList();
    CVxFrame::TickList();
    CVxDirtyList::Instance();
}

void BuildSolver() {
    SolverContext::Shared();
    StaticObjects::Solver();
}

struct Global {
    const char* m_name;
    void (*m_build)();
};

constexpr Global kGlobals[] = {
    // First, since the screen information reads the screen through it.
    {"Platform", [] { HeadlessRun::SelectIfAsked(); }},
    {"ScreenInfo", [] { Graphics::Instance(); }},
    {"ResourceSet", [] { GameResourceSet::Instance(); }},
    {"Options", [] { Options::Instance(); }},
    {"HintList", [] { HintList::Instance(); }},
    // The game skin is built by GameApp::OnInit, once the window and its screen exist.
    {"StateMachine", [] { StateMachine::Instance(); }},
    {"Object", BuildPlainObjects},
    {"LayerManager", [] { LayerManager::Instance(); }},
    {"LevelStatsTable", [] { LevelStatsTable::Instance(); }},
    // After the registries at exit: it finds them empty and deletes only its own references.
    {"GameBoard", [] { GameBoard::Instance(); }},
    {"LogicSolver", BuildSolver},
    {"Keyboard", [] { Keyboard::Instance(); }},
    {"SoundManager", [] { SoundManager::Instance(); }},
    {"GameClock", [] { GameClock::Instance(); }},
    {"StylusState", [] { StylusState::Instance(); }},
    {"FileSearch", [] { FileSearch::Instance(); }},
    {"FrameLists", BuildFrameLists},
    {"ResourceSlots", BuildSpareResources},
    {"RandomSource", [] { RandomSource::Shared(); }},
    {"SignalRegistry", [] { SignalRegistry::Instance(); }},
    {"HandlerRegistry", [] { HandlerRegistry::Instance(); }},
    {"EventArgs", [] { EventArgs::Empty(); }},
};
constexpr int kCount = static_cast<int>(sizeof kGlobals / sizeof kGlobals[0]);

// Constant-initialised, so that the trace works whatever else the static initializers do.
bool g_built = false;
bool g_tracing = false;
int g_alive = 0;

void MarkDestruction() {
    if (g_alive > 0) {
        std::fprintf(stderr, "destroy %s\n", kGlobals[--g_alive].m_name);
    }
}

} // namespace

const StaticObjects StaticObjects::s_builder;

StaticObjects::StaticObjects() {
    const char* trace = std::getenv(kTraceVariable);
    g_tracing = trace != nullptr && *trace != '\0';
    for (const Global& global : kGlobals) {
        global.m_build();
        if (g_tracing) {
            std::fprintf(stderr, "build %s\n", global.m_name);
            ++g_alive;
            std::atexit(MarkDestruction);
        }
    }
    g_built = true;
}

bool StaticObjects::Built() {
    return g_built;
}

LogicSolver& StaticObjects::Solver() {
    static LogicSolver solver;
    return solver;
}

int StaticObjects::Count() {
    return kCount;
}

const char* StaticObjects::Name(int index) {
    return index >= 0 && index < kCount ? kGlobals[index].m_name : nullptr;
}

void StaticObjects::TraceEntry() {
    if (g_tracing) {
        std::fprintf(stderr, "entry: %d signals, %d handlers\n", SignalRegistry::Instance().Count(),
                     HandlerRegistry::Instance().Items().Count());
    }
}
