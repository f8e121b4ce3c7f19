// Work put off until the program next waits with nothing to do: releasing
// what start-up needed and the running program does not (a library used
// once, heap pages left free). The message loop runs the tasks just before
// it sleeps; each task runs once per request.
#pragma once

namespace zt {

using IdleTask = void (*)();

// Asks for the task to run at the next idle moment; asking again before it
// has run changes nothing.
void RunWhenIdle(IdleTask task);
// Runs and forgets the tasks asked for so far; nothing to do is one test.
void RunIdleTasks();

}  // namespace zt
