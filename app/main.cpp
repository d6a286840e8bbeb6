// Entry of the till program. The screens and the ERP sandbox are not built yet:
// for now the program only reports that it started.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argv;
    std::printf("Moriq_POS: the sale screen is not available yet (%d argument(s)).\n", argc - 1);
    return 0;
}
