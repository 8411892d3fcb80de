// Does nothing: what starting a program built like ours costs on this machine, to set the
// command line's start-up beside.
#include <iostream>

int main() {
    std::cout.flush();
    return 0;
}
