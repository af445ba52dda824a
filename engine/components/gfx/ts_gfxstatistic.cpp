#include "engine/components/gfx/ts_gfxstatistic.h"

#include "engine/components/gfx/ts_gfxgauge.h"

namespace
{
    typedef eCGfxGaugeAdmin GA;

    // Shown as "<label>: <value>".
    struct SLine
    {
        char const * m_pcLabel;
        TSU32        m_u32Value;
    };

    struct SPage
    {
        char const *  m_pcHeader;
        SLine const * m_pLines;
        TSU32         m_u32Lines;
    };

    constexpr SLine s_arrDrawing[] = {
        {"DrawCalls", GA::eEGaugeValue_DrawCalls},
        {"Primitives", GA::eEGaugeValue_Primitives},
        {"Vertices", GA::eEGaugeValue_Vertices},
    };
    constexpr SLine s_arrLocks[] = {
        {"VertexBuffer", GA::eEGaugeValue_VertexBufferLocks}, {"IndexBuffer", GA::eEGaugeValue_IndexBufferLocks},
        {"Textures", GA::eEGaugeValue_TextureLocks},          {"CubeTextures", GA::eEGaugeValue_CubemapLocks},
        {"VolumeTextures", GA::eEGaugeValue_VolumeLocks},
    };
    constexpr SLine s_arrSwitches[] = {
        {"Textures", GA::eEGaugeValue_TextureSwitches},
        {"CubeTextures", GA::eEGaugeValue_CubemapSwitches},
        {"VolumeTextures", GA::eEGaugeValue_VolumeSwitches},
        {"VertexBuffers", GA::eEGaugeValue_VertexBufferSwitches},
        {"IndexBuffers", GA::eEGaugeValue_IndexBufferSwitches},
        {"VertexShader", GA::eEGaugeValue_VertexShaderSwitches},
        {"PixelShader", GA::eEGaugeValue_PixelShaderSwitches},
        {"RenderTargets", GA::eEGaugeValue_RenderTargetSwitches},
        {"RenderStates", GA::eEGaugeValue_RenderStateSwitches},
        {"TextureStages", GA::eEGaugeValue_TextureStageStateSwitches},
        {"SamplerStates", GA::eEGaugeValue_SamplerStateSwitches},
        {"Effects", GA::eEGaugeValue_EffectSwitches},
    };
    constexpr SLine s_arrExecutes[] = {
        {"SwapScreen", GA::eEGaugeValue_ScreenSwaps},      {"ClearViewPort", GA::eEGaugeValue_ViewportClears},
        {"Cameras", GA::eEGaugeValue_CameraExecutes},      {"CameraStates", GA::eEGaugeValue_CameraStatesExecutes},
        {"Visuals", GA::eEGaugeValue_VisualExecutes},      {"Fogs", GA::eEGaugeValue_FogExecutes},
        {"Fonts", GA::eEGaugeValue_FontExecutes},          {"VertexData", GA::eEGaugeValue_VertexDataExecutes},
        {"IndexData", GA::eEGaugeValue_IndexDataExecutes}, {"VertexDecl", GA::eEGaugeValue_VertexDeclExecutes},
    };

    template <TSU32 N> constexpr SPage Page(char const * a_pcHeader, SLine const (&a_arrLines)[N])
    {
        return SPage{a_pcHeader, a_arrLines, N};
    }

    // By kind.
    constexpr SPage s_arrPages[] = {
        Page("Drawing:", s_arrDrawing),
        Page("Locks:", s_arrLocks),
        Page("Switches:", s_arrSwitches),
        Page("Executes:", s_arrExecutes),
    };

    constexpr TSU32 s_u32HeaderColour = 0xFFFFFFFF;
    constexpr TSU32 s_u32LineColour   = 0xFFFFFF00;
    constexpr TSI32 s_iLineIndent     = 20;
} // namespace

eCStatisticGfxAdmin::eCStatisticGfxAdmin(bCString const & a_strTitle, TSI32 a_iKind, eCGfxGaugeAdmin & a_Gauge)
    : eCStatisticText(a_strTitle), m_iKind(a_iKind), m_Gauge(a_Gauge)
{
    if (a_iKind != eEKind_Drawing)
        return;
    AddChild(new eCStatisticGfxAdmin("Locks", eEKind_Locks, a_Gauge));
    AddChild(new eCStatisticGfxAdmin("Switches", eEKind_Switches, a_Gauge));
    AddChild(new eCStatisticGfxAdmin("Executes", eEKind_Executes, a_Gauge));
}

eCStatisticGfxAdmin::~eCStatisticGfxAdmin() = default;

eCStatisticView * eCStatisticGfxAdmin::CreateView(eCGuiWindow2 * a_pParent)
{
    return CreateViewOfKind(eEStatisticViewKind_Gauge, *this, a_pParent, &m_Gauge);
}

void eCStatisticGfxAdmin::Update()
{
    RemoveAllItems();
    eCGfxShared::eSGfxGaugeValues Values;
    m_Gauge.GetValues(Values);
    m_Gauge.Reset();
    if (m_iKind < eEKind_Drawing || m_iKind > eEKind_Executes)
        return;
    SPage const & Page = s_arrPages[m_iKind];
    AddItem(Page.m_pcHeader, s_u32HeaderColour, 0);
    for (TSU32 i = 0; i < Page.m_u32Lines; ++i)
    {
        SLine const & Line = Page.m_pLines[i];
        AddItem(bCString::GetFormattedString("%s: %i", Line.m_pcLabel,
                                             static_cast<TSI32>(Values.m_arrValues[Line.m_u32Value])),
                s_u32LineColour, s_iLineIndent);
    }
}
