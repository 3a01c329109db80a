// zr611: the base variant of the reformatter.
#include "run/run_driver.h"

int main() { return runProgram(Variant::Zr611); }
