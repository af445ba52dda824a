// Linked into every test executable: the tests read the Direct3D stand-in's
// recording, not its pixels, and those that check pixels switch drawing on
// themselves. CTest runs them with KALDER_RASTER=0; an executable started by
// hand gets the same default here, so that it runs whole in minutes instead
// of drawing every frame of every test in software. A KALDER_RASTER the
// caller set is left as it is.

#include <cstdlib>

namespace
{
    struct SRecordingDefault
    {
        SRecordingDefault() { ::setenv("KALDER_RASTER", "0", 0); }
    } const s_RecordingDefault;
} // namespace
