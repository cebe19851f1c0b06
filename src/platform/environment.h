// The environment service: the variables the interpreter was started with.
// The host implementation reads the process's environment; the scripted
// one sees only the variables a test gives it.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace voq {

class Environment {
 public:
  virtual ~Environment() = default;
  // The value of the variable `name`, or nullptr when it is not set.
  virtual const char* get(const char* name) const = 0;
};

// The process's own environment.
class PosixEnvironment : public Environment {
 public:
  const char* get(const char* name) const override;
};

class ScriptedEnvironment : public Environment {
 public:
  using Variables = std::map<std::string, std::string>;

  explicit ScriptedEnvironment(Variables variables = {})
      : variables_(std::move(variables)) {}
  const char* get(const char* name) const override {
    auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : found->second.c_str();
  }

 private:
  Variables variables_;
};

}  // namespace voq
