// The bloom of the sample effect "Bloom", drawn by effect filters over a
// screen grid (clip-space position, texture coordinate 0):
//   BrightPass  keeps what lies above the weather's bloom threshold, spread
//               over its bloom offset, of the scene (TEXTURE0);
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

float4 BrightPassPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float4 vColor = tex2D(InputSampler, vTexCoord);
    float3 vBright = saturate((vColor.rgb - Threshold) / max(Offset, 1.0));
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
