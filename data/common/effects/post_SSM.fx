// The screen-space shadow mask and its ambient occlusion, drawn by the
// lighting's image filters over a screen grid (position in clip space,
// texture coordinate 0). Inputs: the scene depth (TEXTURE0), its
// quarter-size copy (TEXTURE1), a noise texture (TEXTURE2) and the pass
// before (TEXTURE3). SSAO darkens where the depths around a pixel are
// nearer than its own; BlurSSAO and Blur average four neighbours.

float2 TexelSize = {0.0009765625, 0.0013020833};
float  OcclusionRadius = 0.02;
float  OcclusionScale = 4.0;

texture DepthTexture : TEXTURE0;
texture DepthCopyTexture : TEXTURE1;
texture NoiseTexture : TEXTURE2;
texture InputTexture : TEXTURE3;

sampler2D DepthSampler = sampler_state { Texture = <DepthTexture>; MinFilter = Point; MagFilter = Point; };
sampler2D DepthCopySampler = sampler_state { Texture = <DepthCopyTexture>; MinFilter = Linear; MagFilter = Linear; };
sampler2D NoiseSampler = sampler_state { Texture = <NoiseTexture>; MinFilter = Point; MagFilter = Point; };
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

float4 SSAOPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float  fDepth = tex2D(DepthSampler, vTexCoord).x;
    float4 vNoise = tex2D(NoiseSampler, vTexCoord * 64.0) * 2.0 - 1.0;
    float  fOcclusion = 0.0;
    fOcclusion += saturate((fDepth - tex2D(DepthCopySampler, vTexCoord + vNoise.xy * OcclusionRadius).x) * OcclusionScale);
    fOcclusion += saturate((fDepth - tex2D(DepthCopySampler, vTexCoord - vNoise.xy * OcclusionRadius).x) * OcclusionScale);
    fOcclusion += saturate((fDepth - tex2D(DepthCopySampler, vTexCoord + vNoise.zw * OcclusionRadius).x) * OcclusionScale);
    fOcclusion += saturate((fDepth - tex2D(DepthCopySampler, vTexCoord - vNoise.zw * OcclusionRadius).x) * OcclusionScale);
    float fLight = 1.0 - fOcclusion * 0.25;
    return float4(fLight, fLight, fLight, 1.0);
}

float4 BlurPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float4 vSum = tex2D(InputSampler, vTexCoord + float2(TexelSize.x, 0.0));
    vSum += tex2D(InputSampler, vTexCoord - float2(TexelSize.x, 0.0));
    vSum += tex2D(InputSampler, vTexCoord + float2(0.0, TexelSize.y));
    vSum += tex2D(InputSampler, vTexCoord - float2(0.0, TexelSize.y));
    return vSum * 0.25;
}

technique SSAO
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 SSAOPS();
    }
}

technique BlurSSAO
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 BlurPS();
    }
}

technique Blur
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 BlurPS();
    }
}
