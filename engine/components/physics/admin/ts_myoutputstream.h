#ifndef TS_MYOUTPUTSTREAM_H_INCLUDED
#define TS_MYOUTPUTSTREAM_H_INCLUDED

// eCMyOutputStream: the physics SDK's error and message stream. Each report
// becomes one line beginning "C: physicsLib: " on the debug output (codes 0,
// 1-4, 107, 205, 206 and 208; other codes give no line). Codes 1-4 (invalid
// parameter, invalid operation, out of memory, internal error), 107 (a
// failed assertion) and 206 (a warning) also reach the message admin as
// warnings, so that the SDK's failures are not invisible. No report stops
// the program or shows anything to the user; assertions answer "go on" (0).

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"
#include "platform/physx/ts_physx.h"

class ENGINE_EXPORT eCMyOutputStream : public NxUserOutputStream
{
public:
    // The line a report gives; empty for a code without one.
    static bCString FormatReport(NxErrorCode a_enuCode, char const * a_pcMessage, char const * a_pcFile, int a_iLine);

public:
    void reportError(NxErrorCode a_enuCode, char const * a_pcMessage, char const * a_pcFile, int a_iLine) override;
    NxAssertResponse reportAssertViolation(char const * a_pcMessage, char const * a_pcFile, int a_iLine) override;
    void             print(char const * a_pcMessage) override;
    ~eCMyOutputStream() override = default;
};

#endif
