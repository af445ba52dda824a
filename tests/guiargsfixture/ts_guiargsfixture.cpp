// A library the engine's tests load by hand, standing where a script
// library stands: it narrows an event-argument object by a checked cast
// across the library boundary, as scripts do.
#include <cstdint>

#include "engine/components/gui/resources/window/ts_scripteventargs.h"

// 1 when the object is an edit's (its focus flag then set), 0 when it is
// of another kind; -1 for no object.
extern "C" __attribute__((visibility("default"))) std::intptr_t GuiArgsFixture_NarrowToEdit(std::intptr_t a_iArgs)
{
    auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArgs);
    if (!pArgs)
        return -1;
    eCEditEventArgs * pEdit = dynamic_cast<eCEditEventArgs *>(pArgs);
    if (!pEdit)
        return 0;
    pEdit->SetFocus(true);
    return 1;
}

// The same for the drag kinds' shared fields: the drag action, or -2 when
// the object carries none.
extern "C" __attribute__((visibility("default"))) std::intptr_t GuiArgsFixture_DragAction(std::intptr_t a_iArgs)
{
    auto * pList = dynamic_cast<eCListCtrlEventArgs *>(reinterpret_cast<eCScriptEventArgs *>(a_iArgs));
    return pList ? pList->GetDragAction() : -2;
}
