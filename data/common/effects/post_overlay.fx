// The overlays drawn over the finished frame. BlackScreen darkens it by
// the overlay's blend value (0: the frame as it is, 1: black): the colour
// written is black, and the frame keeps one minus the value of its own.

float BlendValue : BLENDVALUE;

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float2 vTexCoord : TEXCOORD0;
};

VS_OUTPUT ScreenVS(float4 vPosition : POSITION, float2 vTexCoord : TEXCOORD0)
{
    VS_OUTPUT Out;
    Out.vPosition = vPosition;
    Out.vTexCoord = vTexCoord;
    return Out;
}

float4 BlackScreenPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    return float4(0.0, 0.0, 0.0, BlendValue);
}

technique BlackScreen
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 BlackScreenPS();
    }
}
