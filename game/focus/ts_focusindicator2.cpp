/*
 * Supplies the neutral behaviour of every indicator: the notifications do nothing until a derived
 * class overrides them. It also manages the counted link to the handle, and offers the value
 * follower and the typed loaders to the derived classes.
 */
#include "game/focus/ts_focusindicator2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/focus/ts_focusdeferred2.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusIndicator2, gCFocusObject2)

gCFocusIndicator2::gCFocusIndicator2() = default;

gCFocusIndicator2::~gCFocusIndicator2()
{
    // Proxies may still reach the handle: it must not keep pointing here.
    if (m_pDeferred && m_pDeferred->GetDocument() == this)
        m_pDeferred->SetDocument(nullptr);
    // Comes last because giving up the reference may end the handle's life; its document pointer
    // has to be cleared before that.
    SetDeferred(nullptr);
}

bCString gCFocusIndicator2::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCFocusIndicator2::GetRawPath() const
{
    return GetClassRawPath();
}

void gCFocusIndicator2::Activate() {}

void gCFocusIndicator2::Deactivate() {}

void gCFocusIndicator2::SetFocusCandidate(gSFocusCandidate const &) {}

void gCFocusIndicator2::SetTargetCandidate(gSTargetCandidate const &) {}

void gCFocusIndicator2::OnPostRender() {}

void gCFocusIndicator2::SetDeferred(gCDeferredFocusIndicator2 * a_pHandle)
{
    if (a_pHandle)
        a_pHandle->AddRef();
    if (m_pDeferred)
        m_pDeferred->Release();
    m_pDeferred = a_pHandle;
}

// A full change of 1.0 takes a_fDelay to fall and half of it to rise. With a delay of 0.5 and a
// frame time of 0.1 the step is 0.2: a value of 1.0 falls to 0.8, a value of 0.0 rises to 0.4.
// Both variables belong to the caller and must be kept between frames.
TSF32 gCFocusIndicator2::UpdatePeak(TSF32 & a_fTarget, TSF32 & a_fValue, TSF32 a_fNewTarget, TSF32 a_fDelay,
                                    TSF32 a_fFrameTime)
{
    a_fTarget = a_fNewTarget;
    if (a_fValue == a_fTarget)
        return a_fValue;
    // A negative delay would move the value away from its target for ever.
    if (!(a_fDelay > 0.0f))
    {
        a_fValue = a_fTarget;
        return a_fValue;
    }
    TSF32 const fStep = a_fFrameTime / a_fDelay;
    if (a_fValue > a_fTarget)
    {
        // The step ignores the remaining distance, so the clamp below is what makes the value land
        // exactly on the target.
        a_fValue -= fStep;
        if (a_fValue < a_fTarget)
            a_fValue = a_fTarget;
    }
    else
    {
        a_fValue += 2.0f * fStep;
        if (a_fValue > a_fTarget)
            a_fValue = a_fTarget;
    }
    return a_fValue;
}

bCString gCFocusIndicator2::GetClassRawExt()
{
    return ".xfocind";
}

bCString gCFocusIndicator2::GetClassRawPath()
{
    return c_pcFocusRawPath;
}

gCFocusIndicator2 * gCFocusIndicator2::LoadRaw(bCString const & a_strName)
{
    return g_FocusDocumentOnly<gCFocusIndicator2>(eCDocObject::LoadRaw(a_strName));
}

gCFocusIndicator2 * gCFocusIndicator2::LoadBinary(bCIStream & a_Stream)
{
    return g_FocusDocumentOnly<gCFocusIndicator2>(eCDocObject::LoadBinary(a_Stream));
}
