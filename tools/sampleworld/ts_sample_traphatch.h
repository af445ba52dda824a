#ifndef TS_SAMPLE_TRAPHATCH_H_INCLUDED
#define TS_SAMPLE_TRAPHATCH_H_INCLUDED

// A trap door beside the way to the treasure, 2.5 m west of the plate of
// its trap, and the step that works it, on the way 1 m before that plate:
// the step "Sample_TrapHatchStep", up ("Up") until a human walks onto it
// (its touch's filters ask the walker's kind and whether he is down or
// dead), then pressed ("Pressed") while he stands on it, which triggers
// the hatch "Sample_TrapHatch": shut ("On", its door's status closed), it
// opens ("Open", the status open) and its collision and its drawing go;
// the step's release untriggers it, and it shuts again with both back.

class gCDynamicLayer;

extern char const * const g_pcSampleTrapHatchName;
extern char const * const g_pcSampleTrapHatchStepName;

// The hatch and its step, new entities of the layer; false when one is
// missing.
bool g_AddSampleTrapHatch(gCDynamicLayer & a_Layer);

#endif
