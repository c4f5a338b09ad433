#include <cstdio>

int main() {
    std::puts("kalmeno-calc: not implemented yet");
    return 2;
}
