#ifndef ONCE
#define ONCE
#include "self.h"
#endif
float4 main() : COLOR { return 0; }
