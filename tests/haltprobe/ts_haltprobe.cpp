// A library built as the platform stand-ins are (their options and the
// fuzzer's coverage) that holds one signed sum: the probe program hands it
// a sum that overflows, and the sanitizer tree must end the program at the
// report, as it ends a test whose code under test does the same
// (tests/haltprobe/ts_haltprobe.sh).
extern "C" __attribute__((visibility("default"))) int KalderHaltProbeSum(int a_iLeft, int a_iRight)
{
    return a_iLeft + a_iRight;
}
