// The bloom of the sample effect "Bloom", drawn by effect filters over a
// screen grid (clip-space position, texture coordinate 0):
//   BrightPass  keeps the light above the weather's bloom threshold, eased
//               below 1 over its bloom offset, of the scene (TEXTURE0);
//   Blur        averages a cross of five taps of the pass before (TEXTURE0);
//   Combine     adds the blurred glow (TEXTURE0), scaled by the weather's
//               bloom intensity, onto the frame that is bound.
// With an intensity of 0 the frame stays as it was drawn.

float  Threshold : BLOOMTHRESHOLD;
float  Offset : BLOOMOFFSET;
float  Intensity : BLOOMINTENSITY;
float2 SourceSize : TEXTURESIZE0;

texture InputTexture : TEXTURE0;

sampler2D InputSampler = sampler_state { Texture = <InputTexture>; MinFilter = Linear; MagFilter = Linear; };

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

// The scene target holds colours of 0 to 1, while the weather gives the
// threshold and the offset in the open range of light (a threshold of 1.5
// by day): the pass reads each channel c as the light c / (1 - c) it stands
// for (the inverse of the tone curve L / (1 + L), so that 0.5 is a light of
// 1 and the brightest colours the brightest light), keeps what lies above
// the threshold and brings it back below 1 over the offset. A plain
// division of the colour by the offset could never pass a threshold above
// 1: the sky would not glow at all.
float4 BrightPassPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float3 vColor = saturate(tex2D(InputSampler, vTexCoord).rgb);
    float3 vLight = vColor / max(1.0 - vColor, 1.0 / 256.0);
    float3 vAbove = max(vLight - Threshold, 0.0);
    float3 vBright = vAbove / (max(Offset, 1.0) + vAbove);
    return float4(vBright, 1.0);
}

float4 BlurPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float2 vStep = 1.0 / max(SourceSize, float2(1.0, 1.0));
    float4 vSum = tex2D(InputSampler, vTexCoord) * 0.4;
    vSum += tex2D(InputSampler, vTexCoord + float2(vStep.x, 0.0)) * 0.15;
    vSum += tex2D(InputSampler, vTexCoord - float2(vStep.x, 0.0)) * 0.15;
    vSum += tex2D(InputSampler, vTexCoord + float2(0.0, vStep.y)) * 0.15;
    vSum += tex2D(InputSampler, vTexCoord - float2(0.0, vStep.y)) * 0.15;
    return vSum;
}

float4 CombinePS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float3 vGlow = tex2D(InputSampler, vTexCoord).rgb * Intensity;
    return float4(vGlow, 1.0);
}

technique BrightPass
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 BrightPassPS();
    }
}

technique Blur
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 BlurPS();
    }
}

technique Combine
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 CombinePS();
    }
}
