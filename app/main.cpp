#include <cstdio>
int main() { std::puts("rowbreaker"); return 0; }
