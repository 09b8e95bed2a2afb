#pragma once
#include <stdexcept>
#include <string>

namespace q7 {

/// An error no handler deals with: the program shows its number and text and
/// ends.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace q7
