/*
 * Leaves each window message to the caller by always answering false.
 */
#include "engine/components/gui/ts_console2.h"

TSBool eCConsole2::OnHandleMessage(UINT, WPARAM, LPARAM)
{
    return TSFalse;
}
