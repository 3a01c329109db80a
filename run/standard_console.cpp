// Placeholder until this module is built.
#include "run/console.h"

namespace {
struct Null : Console {
  void showMessage(std::string_view) override {}
  void writeAt(int, int, std::string_view) override {}
  bool acceptField(char*, int, int, int) override { return false; }
  bool keyWaiting() override { return false; }
  Key readKey() override { return Key{Key::EndOfInput, 0}; }
  void showFailure(std::string_view) override {}
  void finish() override {}
};
}
std::unique_ptr<Console> makeStandardConsole() { return std::make_unique<Null>(); }
