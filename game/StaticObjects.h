// StaticObjects: the program's globals, built in one fixed order before the entry function runs
// and so destroyed in exactly the reverse order after it returns. Each global is built on first
// use; this builds them all, in order, from a single static initializer.
//
// The order matters only at exit: the named-event registries are built last, so they are
// emptied first, and an event owner among the globals destroyed after them (the game board, the
// frames' owners) finds them empty and deletes only its own references. Nothing may register a
// signal or a handler during static construction.
//
// The platform comes first: the headless run replaces the desktop there when ORVILANE_HEADLESS
// asks for it (HeadlessRun). The candidate tables are constant data and the 81 cell display records
// an array of their own file; neither needs building here.
//
// With ORVILANE_TRACE_STATICS set (not empty), each global prints "build <name>" on standard
// error as it is built and "destroy <name>" just before it is destroyed.
#pragma once

class LogicSolver;

class StaticObjects {
public:
    static constexpr const char* kTraceVariable = "ORVILANE_TRACE_STATICS";

    // True once the globals are built, which is before the entry function. (A program must name
    // something of this class, as the entry does, for the builder to be linked into it.)
    static bool Built();
    // The program's one logic solver, over the shared solver masks and step records.
    static LogicSolver& Solver();

    // The names of the globals in the order they are built.
    static int Count();
    static const char* Name(int index);

    // With tracing on, prints "entry: <n> signals, <m> handlers" with the registries' counts.
    static void TraceEntry();

private:
    StaticObjects();

    static const StaticObjects s_builder;
};
