// A child for the crash-safety test: opens the store "Burst" in the folder given
// as its one argument and saves it over and over, a new state each time, until it
// is killed. It writes one byte to standard output when the burst begins.

#include <unistd.h>

#include <string>

#include "platform/Store.h"
#include "platform/Trace.h"

namespace {

// State `step` of the store. tests/platform_store_test.cpp builds the same states
// to check what it finds on disk; the two must stay alike. Text lengths change from
// step to step, so that a torn save could not pass for a whole one.
void fillState(platform::Store& store, int step) {
  store.set("Step", step);
  for (int i = 0; i < 200; ++i) {
    std::string key = "Key" + std::to_string(i);
    if (i % 2 == 0)
      store.set(key, std::string(static_cast<std::size_t>((step + i) % 9) * 20,
                                 static_cast<char>('a' + step % 26)));
    else
      store.set(key, step * 1000 + i);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  platform::Trace trace;
  platform::StoreSystem stores(argv[1], trace);
  auto store = stores.open("Burst");
  // A store this program cannot read back means an earlier kill left a torn file.
  if (!store || !trace.lines().empty()) return 3;
  int step = store->getInt("Step").value_or(0);
  if (::write(STDOUT_FILENO, "r", 1) != 1) return 4;
  for (;;) {
    fillState(*store, ++step);
    if (!store->flush()) return 5;
  }
}
