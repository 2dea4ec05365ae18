// A plug-in whose static object tells the test when the library is unloaded,
// and whose counter starts again from zero when it is loaded anew.

namespace {

int* unloadCounter = nullptr;
int calls = 0;

struct UnloadWatch {
  ~UnloadWatch() {
    if (unloadCounter) ++*unloadCounter;
  }
} watch;

}  // namespace

extern "C" void PluginWatchUnload(int* counter) { unloadCounter = counter; }

extern "C" int PluginNextCall() { return ++calls; }
