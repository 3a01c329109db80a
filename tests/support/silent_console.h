// Test doubles for unit tests that call one module on a bare RunContext,
// without the start-up dialog or the run harness.
//
// SilentConsole shows nothing, has no key waiting and answers no question
// (acceptField reports the keyboard as ended). SilentContext owns a
// RunContext of one variant over its own SilentConsole and the real file
// system; the context (the run's fixed buffers, about 100 KB) lives on the
// heap and is reached with * and ->, so a test may keep several at once.
#pragma once

#include <memory>
#include <string_view>

#include "files/host_file_system.h"
#include "run/console.h"
#include "run/run_context.h"

class SilentConsole : public Console {
 public:
  void showMessage(std::string_view) override {}
  void writeAt(int, int, std::string_view) override {}
  bool acceptField(char*, int, int, int) override { return false; }
  bool keyWaiting() override { return false; }
  Key readKey() override { return {}; }
  void showFailure(std::string_view) override {}
  void finish() override {}
};

class SilentContext {
 public:
  explicit SilentContext(Variant variant = Variant::Zr611)
      : context_(std::make_unique<RunContext>(variant, console_, posixFileSystem())) {}
  SilentContext(const SilentContext&) = delete;
  SilentContext& operator=(const SilentContext&) = delete;

  RunContext& operator*() { return *context_; }
  const RunContext& operator*() const { return *context_; }
  RunContext* operator->() { return context_.get(); }
  const RunContext* operator->() const { return context_.get(); }

 private:
  SilentConsole console_;
  std::unique_ptr<RunContext> context_;
};
