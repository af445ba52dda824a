// The lightmap baker's passes. The filter draws a screen grid (clip-space
// position, texture coordinate 0) over a whole page; every texel reads its
// surface point from the page's geometry buffer: world position (w = texels
// per world unit inverted, 0 where no chart lies), world normal and world
// tangent packed as 10-bit unsigned channels.
//
// The ambient passes add up over the page's ambient lights (additive
// blending): the light directions weighted by the light's strength into
// the bent-normal target, the light's colour into layer 1 and the light
// direction in the texel's tangent frame into layer 2.
//
// With "EnableShadows" 1 every ambient pass reads the light's cube shadow
// map ("ShadowTexture"): six faces looking out from the light, each a
// perspective view from 1 to the light's range holding the depth of the
// nearest caster (1.0 where none is). A surface point farther from the
// light than the caster its direction meets lies in shadow and takes none
// of the light.

int TextureSize = 1024;
int EnableShadows = 0;
float4 AmbientLightPos = {0.0, 0.0, 0.0, 1.0};
float3 AmbientLightColor = {1.0, 1.0, 1.0};
float AmbientLightFallOff = 2.0;

texture PositionTexture;
texture NormalTexture;
texture TangentTexture;
texture BendNormalTexture;
texture ShadowTexture;

sampler2D PositionSampler = sampler_state { Texture = <PositionTexture>; MinFilter = Point; MagFilter = Point; };
sampler2D NormalSampler = sampler_state { Texture = <NormalTexture>; MinFilter = Point; MagFilter = Point; };
sampler2D TangentSampler = sampler_state { Texture = <TangentTexture>; MinFilter = Point; MagFilter = Point; };
sampler2D BendNormalSampler = sampler_state { Texture = <BendNormalTexture>; MinFilter = Point; MagFilter = Point; };
samplerCUBE ShadowSampler = sampler_state { Texture = <ShadowTexture>; MinFilter = Point; MagFilter = Point; };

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

float3 DecodeDirection(float4 vPacked)
{
    return vPacked.xyz * 2.0 - 1.0;
}

// 1 where the light reaches the surface point, 0 where a caster of the
// shadow map lies between them. The face's depth d of a point at distance
// z along the face's axis is r / (r - 1) * (1 - 1 / z) for the range r
// (AmbientLightPos.w holds 1 / r^2); the stored depth is turned back into
// that distance and compared with a margin that keeps a caster's own
// surface out of its shadow.
float ShadowFactor(float4 vPosition)
{
    float3 vFromLight = vPosition.xyz - AmbientLightPos.xyz;
    float3 vAbs = abs(vFromLight);
    float fAxis = max(vAbs.x, max(vAbs.y, vAbs.z));
    float fRange = AmbientLightPos.w > 0.0 ? rsqrt(AmbientLightPos.w) : 1.0;
    float fStored = texCUBE(ShadowSampler, vFromLight).r;
    float fCaster = 1.0 / max(1.0 - fStored * (fRange - 1.0) / fRange, 0.0001);
    return fAxis > fCaster * 1.05 + 1.0 ? 0.0 : 1.0;
}

// The light's strength at the surface point: 1 at the light, 0 at its
// range, shaped by the fall-off; 0 where no chart lies or the point is in
// the light's shadow.
float Attenuation(float4 vPosition)
{
    float3 vToLight = AmbientLightPos.xyz - vPosition.xyz;
    float fRatio = saturate(1.0 - dot(vToLight, vToLight) * AmbientLightPos.w);
    float fCovered = vPosition.w > 0.0 ? 1.0 : 0.0;
    float fShadow = EnableShadows > 0 ? ShadowFactor(vPosition) : 1.0;
    return pow(fRatio, AmbientLightFallOff) * fCovered * fShadow;
}

float3 LightDirection(float4 vPosition)
{
    float3 vToLight = AmbientLightPos.xyz - vPosition.xyz;
    float fLength = length(vToLight);
    return fLength > 0.0001 ? vToLight / fLength : float3(0.0, 0.0, 1.0);
}

float4 AccumulateBendNormalPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float4 vPosition = tex2D(PositionSampler, vTexCoord);
    float fStrength = Attenuation(vPosition) * dot(AmbientLightColor, float3(0.299, 0.587, 0.114));
    return float4(LightDirection(vPosition) * fStrength, fStrength);
}

float4 LightMap1PS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float4 vPosition = tex2D(PositionSampler, vTexCoord);
    float3 vNormal = DecodeDirection(tex2D(NormalSampler, vTexCoord));
    float fWrap = saturate(dot(vNormal, LightDirection(vPosition)) * 0.5 + 0.5);
    float fLight = Attenuation(vPosition) * fWrap;
    return float4(AmbientLightColor * fLight, fLight);
}

float4 LightMap2PS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float4 vPosition = tex2D(PositionSampler, vTexCoord);
    float3 vNormal = DecodeDirection(tex2D(NormalSampler, vTexCoord));
    float3 vTangent = DecodeDirection(tex2D(TangentSampler, vTexCoord));
    float3 vBinormal = cross(vNormal, vTangent);
    float3 vLight = LightDirection(vPosition);
    float3 vLocal = float3(dot(vLight, vTangent), dot(vLight, vBinormal), dot(vLight, vNormal));
    float fLight = Attenuation(vPosition);
    return float4((vLocal * 0.5 + 0.5) * fLight, fLight);
}

float4 EncodeBendNormalPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float4 vBent = tex2D(BendNormalSampler, vTexCoord);
    float fLength = length(vBent.xyz);
    float3 vDirection = fLength > 0.0001 ? vBent.xyz / fLength : float3(0.0, 0.0, 1.0);
    return float4(vDirection * 0.5 + 0.5, 1.0);
}

float4 RadiositySamplePS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    return tex2D(BendNormalSampler, vTexCoord);
}

float4 AccumulateRadiositySamplesPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    return tex2D(BendNormalSampler, vTexCoord);
}

float4 AccumulateRadiosityNormalsPS(float2 vTexCoord : TEXCOORD0) : COLOR
{
    float4 vBent = tex2D(BendNormalSampler, vTexCoord);
    return float4(vBent.xyz, 1.0);
}

technique AccumulateBendNormalAmbient
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 AccumulateBendNormalPS();
    }
}

technique LightMapAmbientLight1
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 LightMap1PS();
    }
}

technique LightMapAmbientLight2
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 LightMap2PS();
    }
}

technique EncodeBendNormal
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 EncodeBendNormalPS();
    }
}

technique RadiositySample
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = false;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 RadiositySamplePS();
    }
}

technique AccumulateRadiositySamples
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 AccumulateRadiositySamplesPS();
    }
}

technique AccumulateRadiosityNormals
{
    pass P0
    {
        ZEnable = false;
        ZWriteEnable = false;
        AlphaBlendEnable = true;
        SrcBlend = One;
        DestBlend = One;
        VertexShader = compile vs_2_0 ScreenVS();
        PixelShader = compile ps_2_0 AccumulateRadiosityNormalsPS();
    }
}
