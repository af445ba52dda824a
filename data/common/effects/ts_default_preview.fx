// The material editor's node previews: one element's output drawn flat.
// XFX_PS_PREVIEW is the element's colour (a float4 expression); a
// texture-coordinate source gives its coordinates, shown as red and green,
// and may move them in the vertex shader with XFX_VS_TEX0. The pixel
// expressions read the coordinates as In.vTex0.

float4x4 g_matViewProj : register(c0);

struct VS_INPUT
{
    float4 vPosition : POSITION;
    float2 vTexCoord : TEXCOORD0;
};

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float2 vTex0 : TEXCOORD0;
};

VS_OUTPUT VS_Default(VS_INPUT In)
{
    VS_OUTPUT Out;
    Out.vPosition = mul(In.vPosition, g_matViewProj);
    Out.vTex0 = In.vTexCoord;
#ifdef XFX_VS_TEX0
    Out.vTex0 = XFX_VS_TEX0;
#endif
    return Out;
}

float4 PS_Default(VS_OUTPUT In) : COLOR
{
#ifdef XFX_PS_PREVIEW
    return XFX_PS_PREVIEW;
#else
    return float4(0.0f, 0.0f, 0.0f, 1.0f);
#endif
}
