// The probe program: the largest int plus the count of its arguments (one
// when started without any, which keeps the sum from being known when it
// is compiled), summed by the probe library. It prints the sum only when
// the run went on past the sanitizer's report.
#include <climits>
#include <cstdio>

extern "C" int KalderHaltProbeSum(int a_iLeft, int a_iRight);

int main(int a_iArgc, char **)
{
    int const iSum = KalderHaltProbeSum(INT_MAX, a_iArgc);
    std::printf("went on past the report: %d\n", iSum);
    return 0;
}
