// orbex-host: placeholder until the host application lands.
#include <cstdio>
int main() {
    std::fputs("orbex-host: not built yet\n", stderr);
    return 1;
}
