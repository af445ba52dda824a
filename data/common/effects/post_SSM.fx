// The screen-space shadow mask and its ambient occlusion, drawn by the
// lighting's image filters over a screen grid (position in clip space,
// texture coordinate 0). Inputs: the scene depth (TEXTURE0), its
// quarter-size copy (TEXTURE1), a noise texture (TEXTURE2) and the pass
// before (TEXTURE3). SSAO darkens where the depths around a pixel are
// nearer than its own; BlurSSAO and Blur average four neighbours.
//
// The mask's own passes (the shadow-mask filter sets their parameters):
// UpscaleSSAO fills the mask from the blurred occlusion (TEXTURE3); DSSM
// and SSM test one cascade split's map (SSM also the terrain's variance
// map), VSSM the terrain's map alone, each where the scene depth lies
// beyond the split's depth; PSSM shades the light volumes of the packed
// cells: two passes count the volume's faces into the stencil buffer, the
// third shades where the count is not zero. The "_Low" forms take one
// shadow-map sample where the others filter four.

float2 TexelSize = {0.0009765625, 0.0013020833};
float  OcclusionRadius = 0.02;
float  OcclusionScale = 4.0;

texture DepthTexture : TEXTURE0;
texture DepthCopyTexture : TEXTURE1;
texture NoiseTexture : TEXTURE2;
texture InputTexture : TEXTURE3;

float    DizzerKernelSize = 0.0024414;
float4   PCFFilterOffset = {-0.0009765625, -0.0009765625, 0.0009765625, 0.0009765625};
float2   PCFFilterScale = {1024, 1024};
float2   FadOut = {1, 0};
float    ShadowBias = 0.0002;
float    ZDistance = 1.0;
row_major float4x4 DepthToShadowMatrix;
row_major float4x4 DepthToVarianceShadowMatrix;
row_major float4x4 ViewProj;
row_major float4x4 TexViewProj;
texture  ShadowTexture;
texture  VarianceShadowTexture;
texture  BlurTexture;

sampler2D ShadowSampler = sampler_state { Texture = <ShadowTexture>; MinFilter = Point; MagFilter = Point; };
sampler2D VarianceSampler = sampler_state { Texture = <VarianceShadowTexture>; MinFilter = Linear; MagFilter = Linear; };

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

// The grid of a shadow map's pass lies at the depth ZDistance: the depth
// test (greater) leaves the pass the pixels whose scene lies nearer than
// the split's far end, and the sky, at the far plane, to none.
VS_OUTPUT SplitVS(float4 vPosition : POSITION, float2 vTexCoord : TEXCOORD0)
{
    VS_OUTPUT Out;
    Out.vPosition = float4(vPosition.xy, ZDistance, 1.0);
    Out.vTexCoord = vTexCoord;
    return Out;
}

float4 UpscaleSSAOPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    return tex2D(InputSampler, vTexCoord);
}

// The point of the scene a pixel shows: the scene depth holds the view
// depth over the far clip, so the view ray through the pixel (on the far
// plane) scaled by it is the point, with a w of 1 so that the matrix's
// translation (the eye's place in the world, the map's own offset) counts
// in full.
float4 ScenePoint(float2 vTexCoord, float fDepth, row_major float4x4 matToMap)
{
    float3 vRay = float3(vTexCoord.x * 2.0 - 1.0, 1.0 - vTexCoord.y * 2.0, 1.0);
    float4 vPoint = mul(float4(vRay * fDepth, 1.0), matToMap);
    return float4(vPoint.xyz / max(vPoint.w, 0.0001), 1.0);
}

// The light a scene point gets from one shadow map: its depth taken into
// the map.
float ShadowOf(float2 vTexCoord, int iTaps)
{
    float  fDepth = tex2D(DepthSampler, vTexCoord).x;
    float4 vPoint = ScenePoint(vTexCoord, fDepth, DepthToShadowMatrix);
    float2 vMap = vPoint.xy;
    // A surface's own depth in the map lies within a texel's slope of its
    // point: the bias keeps the lit faces from shading themselves.
    vPoint.z -= ShadowBias;
    float  fLit = step(vPoint.z, tex2D(ShadowSampler, vMap).x);
    if (iTaps > 1)
    {
        fLit += step(vPoint.z, tex2D(ShadowSampler, vMap + PCFFilterOffset.xy).x);
        fLit += step(vPoint.z, tex2D(ShadowSampler, vMap + PCFFilterOffset.zw).x);
        fLit += step(vPoint.z, tex2D(ShadowSampler, vMap + PCFFilterOffset.xw + DizzerKernelSize).x);
        fLit *= 0.25;
    }
    // Every split's pass covers the whole screen: a point its map does not
    // hold is left to the splits that do.
    float fInside = step(0.0, vMap.x) * step(vMap.x, 1.0) * step(0.0, vMap.y) * step(vMap.y, 1.0);
    fLit = lerp(1.0, fLit, fInside);
    float fFade = saturate(fDepth * FadOut.x + FadOut.y);
    return lerp(fLit, 1.0, fFade);
}

float VarianceOf(float2 vTexCoord)
{
    float  fDepth = tex2D(DepthSampler, vTexCoord).x;
    float4 vPoint = ScenePoint(vTexCoord, fDepth, DepthToVarianceShadowMatrix);
    float2 vMoments = tex2D(VarianceSampler, vPoint.xy).xy;
    float  fVariance = max(vMoments.y - vMoments.x * vMoments.x, 0.0001);
    float  fDelta = vPoint.z - vMoments.x;
    float  fLit = vPoint.z <= vMoments.x ? 1.0 : fVariance / (fVariance + fDelta * fDelta);
    float  fInside = step(0.0, vPoint.x) * step(vPoint.x, 1.0) * step(0.0, vPoint.y) * step(vPoint.y, 1.0);
    return lerp(1.0, fLit, fInside);
}

float4 DSSMPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float fLit = ShadowOf(vTexCoord, 4);
    return float4(fLit, fLit, fLit, step(ZDistance, tex2D(DepthSampler, vTexCoord).x));
}

float4 DSSMLowPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float fLit = ShadowOf(vTexCoord, 1);
    return float4(fLit, fLit, fLit, step(ZDistance, tex2D(DepthSampler, vTexCoord).x));
}

float4 SSMPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float fLit = min(ShadowOf(vTexCoord, 4), VarianceOf(vTexCoord));
    return float4(fLit, fLit, fLit, 1.0);
}

float4 SSMLowPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float fLit = min(ShadowOf(vTexCoord, 1), VarianceOf(vTexCoord));
    return float4(fLit, fLit, fLit, 1.0);
}

float4 VSSMPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float fLit = VarianceOf(vTexCoord) * ZDistance;
    return float4(fLit, fLit, fLit, 1.0);
}

// The light volumes: world positions of a cell's pyramid; the colour
// carries the cell's channel complement, the four texture rows the
// depth-to-atlas matrix.
struct VOLUME_OUTPUT
{
    float4 vPosition : POSITION;
    float4 vColor : COLOR0;
    float4 vScreen : TEXCOORD0;
};

VOLUME_OUTPUT VolumeVS(float3 vPosition : POSITION, float4 vColor : COLOR0)
{
    VOLUME_OUTPUT Out;
    Out.vPosition = mul(float4(vPosition, 1.0), ViewProj);
    Out.vColor = vColor;
    Out.vScreen = mul(float4(vPosition, 1.0), TexViewProj);
    return Out;
}

float4 CountPS() : COLOR
{
    return float4(0.0, 0.0, 0.0, 0.0);
}

float4 PSSMPS(float4 vColor : COLOR0, float4 vScreen : TEXCOORD0) : COLOR
{
    float2 vTexCoord = vScreen.xy / max(vScreen.w, 0.0001);
    float  fLit = ShadowOf(vTexCoord, 4);
    return lerp(vColor, float4(1.0, 1.0, 1.0, 1.0), fLit);
}

float4 PSSMLowPS(float4 vColor : COLOR0, float4 vScreen : TEXCOORD0) : COLOR
{
    float2 vTexCoord = vScreen.xy / max(vScreen.w, 0.0001);
    float  fLit = ShadowOf(vTexCoord, 1);
    return lerp(vColor, float4(1.0, 1.0, 1.0, 1.0), fLit);
}

technique UpscaleSSAO
{
    pass P0 { ZWriteEnable = false; VertexShader = compile vs_2_0 ScreenVS(); PixelShader = compile ps_2_0 UpscaleSSAOPS(); }
}
technique DSSM
{
    pass P0 { ZWriteEnable = false; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; VertexShader = compile vs_2_0 SplitVS(); PixelShader = compile ps_2_0 DSSMPS(); }
}
technique DSSM_Low
{
    pass P0 { ZWriteEnable = false; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; VertexShader = compile vs_2_0 SplitVS(); PixelShader = compile ps_2_0 DSSMLowPS(); }
}
technique SSM
{
    pass P0 { ZWriteEnable = false; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; VertexShader = compile vs_2_0 SplitVS(); PixelShader = compile ps_2_0 SSMPS(); }
}
technique SSM_Low
{
    pass P0 { ZWriteEnable = false; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; VertexShader = compile vs_2_0 SplitVS(); PixelShader = compile ps_2_0 SSMLowPS(); }
}
technique VSSM
{
    pass P0 { ZWriteEnable = false; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; VertexShader = compile vs_2_0 SplitVS(); PixelShader = compile ps_2_0 VSSMPS(); }
}
technique PSSM
{
    pass Front { ZWriteEnable = false; ColorWriteEnable = 0; StencilEnable = true; VertexShader = compile vs_2_0 VolumeVS(); PixelShader = compile ps_2_0 CountPS(); }
    pass Back { ZWriteEnable = false; ColorWriteEnable = 0; StencilEnable = true; VertexShader = compile vs_2_0 VolumeVS(); PixelShader = compile ps_2_0 CountPS(); }
    pass Shade { ZWriteEnable = false; ColorWriteEnable = 15; StencilEnable = true; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; VertexShader = compile vs_2_0 VolumeVS(); PixelShader = compile ps_2_0 PSSMPS(); }
}
technique PSSM_Low
{
    pass Front { ZWriteEnable = false; ColorWriteEnable = 0; StencilEnable = true; VertexShader = compile vs_2_0 VolumeVS(); PixelShader = compile ps_2_0 CountPS(); }
    pass Back { ZWriteEnable = false; ColorWriteEnable = 0; StencilEnable = true; VertexShader = compile vs_2_0 VolumeVS(); PixelShader = compile ps_2_0 CountPS(); }
    pass Shade { ZWriteEnable = false; ColorWriteEnable = 15; StencilEnable = true; AlphaBlendEnable = true; SrcBlend = Zero; DestBlend = SrcColor; VertexShader = compile vs_2_0 VolumeVS(); PixelShader = compile ps_2_0 PSSMLowPS(); }
}
