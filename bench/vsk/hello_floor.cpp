// The floor of a short vsk command: a C++ program that prints one line,
// built and linked as vsk is. vsk_start.sh runs it pair by pair beside them.
#include <iostream>

int main() {
  std::cout << "hello, world\n";
  return 0;
}
