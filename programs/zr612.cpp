// zr612: the variant that takes its paragraph labels from a labels file.
#include "run/run_driver.h"

int main() { return runProgram(Variant::Zr612); }
