// Runs the program: the single-copy check, the start-up sequence and the event loop.
#pragma once

namespace tw::app {

int runApplication(int argc, char** argv);

} // namespace tw::app
