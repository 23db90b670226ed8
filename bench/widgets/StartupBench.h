#pragma once
// The start of a process that shows the editor, run by StartupBench.cpp as
// a child of the benchmark program ("bench_widgets --startup-child"): what
// the editor's main does up to its first painted main window, then its end.
// Prints "first_paint_ms <ms>" (from main to the first paint) and
// "init_instance_ms <ms>" to standard output. Nothing is contacted: the
// settings are its own, the device address 127.0.0.1, nothing answers a
// probe and no HID device is present.
constexpr char kStartupChildSwitch[] = "--startup-child";

int RunStartupChild(int argc, char** argv);
